/*
 * Lays out the slide panel records, sets the panels up in menu slots from 480 on and runs their
 * update, final and draw routines through a reduced frame loop. A page lists panels with target
 * positions; on a page change the listed ones slide in and brighten while the others fade out.
 * Most tests therefore set up the panels, write a page, run one frame with the change reported and
 * then plain frames. The style, width and fade tables are planted with known values, so the
 * expected positions and levels can be worked out by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The constructor plants the tables and lays out the records but makes no panel, so a test calls
// SetUpSlidePanels itself and can fill the slots beforehand.
class SlidePanelsTest : public GameTest {
 protected:
  SlidePanelsTest() {
    for (i32 row = 0; row < 2; ++row) {
      // Each word tells its row and column: 0x102 is word 2 of row 1.
      for (i32 w = 0; w < 3; ++w) SlidePanelStyleTable[row]->words[w] = 0x100u * row + w;
    }
    PlantFloats(&SlidePanelQueueThreshold, {500, 32, 16});  // threshold, fade out, fade in
    // Every panel has its own width, so a position worked out from the wrong panel's width shows
    // up.
    for (i32 n = 0; n < kSlidePanels; ++n) SlidePanelWidthTable[n] = 40 + n;
    StubPending();
    // Ten records of 132 bytes make the 1320; the bytes skipped to align the start are not
    // counted.
    EXPECT_EQ(LayoutSlidePanels(Ptr<void>(0x100008)), 1320);
  }

  static Ptr<SlidePanelRecord> Panel(i32 n) { return SlidePanelTable[n]; }

  // Page 2 lists these pairs of panel number and target x.
  static void SetPage(std::vector<std::pair<double, double>> pairs) {
    MenuUnk4685C4 = 2;
    // The page has room for three pairs, so pass no more than that. Unused pairs stay at 0, and a
    // target that is not positive shows no panel.
    std::vector<double> words(6, 0.0);
    for (size_t k = 0; k < pairs.size(); ++k) {
      words[2 * k] = pairs[k].first;
      words[2 * k + 1] = pairs[k].second;
    }
    PlantFloats(SlidePanelPageTable[2], words);
  }

  // A frame's updates and finals over the panels' slots, 480 on, with a page change if asked.
  static void Frame(bool page_changed = false) {
    MenuFrameReport = page_changed ? 1 : 0;
    // All updates run before the first final. Empty entries are skipped, since the panels fill
    // only some of these slots and give them back when they end.
    for (i32 slot = 480; slot < kMenuSlots; ++slot) {
      if (MenuSlotTables->updates[slot]) MenuSlotTables->updates[slot](slot);
    }
    for (i32 slot = 480; slot < kMenuSlots; ++slot) {
      if (MenuSlotTables->finals[slot]) MenuSlotTables->finals[slot](slot);
    }
  }
};

TEST_F(SlidePanelsTest, TheRecordsLieOneAfterAnotherFromTheAlignedStart) {
  // The start 0x100008 is rounded up to the next multiple of 16.
  EXPECT_EQ(Panel(0).address, 0x100010u);
  EXPECT_EQ(Panel(1).address, 0x100094u);
  EXPECT_EQ(Panel(9).address, 0x100010u + 9 * 132);
}

TEST_F(SlidePanelsTest, TheSetUpMakesPanelsZeroToSevenInSlotsFrom480) {
  SetUpSlidePanels();
  const u32 texts = 0x4D98C0;
  // One row for each panel, its length being the number of items. Some texts are shared between
  // panels, such as the one at +40 in panels 2 and 3.
  const std::vector<std::vector<u32>> expected = {{texts, texts + 8, texts + 16, texts + 24},
                                                  {texts + 32, 0x496348},
                                                  {texts + 40, texts + 48},
                                                  {texts + 40, texts + 56},
                                                  {texts, texts + 8},
                                                  {texts + 16, texts + 24},
                                                  {texts, texts + 64},
                                                  {texts + 72, texts + 80}};
  for (i32 n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    const Ptr<SlidePanelRecord> panel = Panel(n);
    EXPECT_EQ(panel->active, 1);
    EXPECT_EQ(panel->slot, 480 + n);
    EXPECT_EQ(panel->number, n);
    ASSERT_EQ(panel->item_count, static_cast<i32>(expected[n].size()));
    for (i32 i = 0; i < panel->item_count; ++i) {
      EXPECT_EQ(panel->texts[i].Load().address, expected[n][i]);
      // Items alternate between the two style rows, starting with row 1.
      const u32 row = i % 2 == 0 ? 1 : 0;
      EXPECT_EQ(panel->items[i]->style[2], 0x100u * row + 2);
      EXPECT_EQ(panel->item_bytes[i], 0);
    }
    EXPECT_EQ(MenuSlotTables->draws[480 + n].Load(), DrawSlidePanel.As<void(i32)>());
  }
  EXPECT_EQ(Panel(8)->active, 0);
  EXPECT_EQ(Panel(9)->active, 0);
}

TEST_F(SlidePanelsTest, AListedPanelSlidesInFromTheRightEdgeIn15FramesAndStops) {
  SetUpSlidePanels();
  SetPage({{3.0, -5.0}, {0.0, 100.0}});  // panel 3's target is not positive: it stays away
  std::vector<float> xs, levels;
  for (i32 frame = 0; frame < 17; ++frame) {
    Frame(frame == 0);
    xs.push_back(HostFloat(Panel(0)->x));
    levels.push_back(HostFloat(Panel(0)->items[0]->level));
  }
  // The way from the right edge at 640 to the target is split into 15 steps: (640 - 100) / 15 =
  // 36. The first frame already moves, to 604, and the fifteenth arrives at 100.
  EXPECT_FLOAT_EQ(HostFloat(Panel(0)->step), 36.0f);
  EXPECT_FLOAT_EQ(xs[0], 604.0f);
  EXPECT_FLOAT_EQ(xs[13], 100.0f + 36.0f);
  EXPECT_FLOAT_EQ(xs[14], 100.0f);
  EXPECT_FLOAT_EQ(xs[16], 100.0f);
  // The level rises by the planted fade-in of 16 a frame and stays at 128 from the eighth frame
  // on.
  EXPECT_THAT(std::vector<float>(levels.begin(), levels.begin() + 9),
              ElementsAre(16, 32, 48, 64, 80, 96, 112, 128, 128));
  EXPECT_FLOAT_EQ(HostFloat(Panel(0)->items[3]->level), 128.0f);
  EXPECT_EQ(Panel(0)->frames, 17);
  EXPECT_EQ(Panel(3)->shown, 0);
  EXPECT_FLOAT_EQ(HostFloat(Panel(3)->x), 0.0f);

  // Listed again further right, it moves right from where it stands.
  SetPage({{0.0, 130.0}});
  Frame(true);
  // The step is taken off x, so a move to the right has a negative one: (100 - 130) / 15 = -2.
  EXPECT_FLOAT_EQ(HostFloat(Panel(0)->step), -2.0f);
  EXPECT_FLOAT_EQ(HostFloat(Panel(0)->x), 102.0f);
  for (i32 frame = 0; frame < 20; ++frame) Frame();
  EXPECT_FLOAT_EQ(HostFloat(Panel(0)->x), 130.0f);
}

TEST_F(SlidePanelsTest, APanelListedAfterOneStillAtTheEdgeQueuesBehindIt) {
  SetUpSlidePanels();
  SetPage({{1.0, 400.0}, {2.0, 300.0}});  // panel 1 at the edge: 640 - 16 >= 500
  Frame(true);
  // Panel 2 starts behind panel 1, at 640 plus panel 1's width of 41, so its step is 381 / 15 =
  // 25.4.
  EXPECT_FLOAT_EQ(HostFloat(Panel(2)->step), (640.0f + 41.0f - 300.0f) / 15.0f);

  SetPage({{4.0, 100.0}, {5.0, 300.0}});  // panel 4 moves 36 a frame: 640 + 36 >= 500 as well
  // Only the threshold is replaced; the two fades after it keep their values. Panel 4 is now below
  // 700, so panel 5 starts from the plain edge at 640.
  PlantFloats(&SlidePanelQueueThreshold, {700});
  Frame(true);
  EXPECT_FLOAT_EQ(HostFloat(Panel(5)->step), (640.0f - 300.0f) / 15.0f);
}

TEST_F(SlidePanelsTest, AnUnlistedPanelFadesOutAndAtTheMenusEndGivesBackItsSlot) {
  SetUpSlidePanels();
  SetPage({{0.0, 100.0}});
  for (i32 frame = 0; frame < 10; ++frame) Frame(frame == 0);
  SetPage({{1.0, 100.0}});
  Frame(true);
  EXPECT_EQ(Panel(0)->shown, 0);
  // Ten frames brought the level to 128, and one fade-out step of 32 leaves 96. Three more take it
  // to 0, which also sets the frame count back.
  EXPECT_FLOAT_EQ(HostFloat(Panel(0)->items[1]->level), 96.0f);
  EXPECT_EQ(Panel(0)->frames, 11);
  for (i32 frame = 0; frame < 3; ++frame) Frame();
  EXPECT_FLOAT_EQ(HostFloat(Panel(0)->items[0]->level), 0.0f);
  EXPECT_EQ(Panel(0)->frames, 0);
  EXPECT_EQ(Panel(0)->active, 1);

  // A faded panel keeps its slot until this lock is set, as it can still be listed again; only
  // then does the next frame end it.
  MenuInputLock = 1;
  Frame();
  EXPECT_EQ(Panel(0)->active, 0);
  EXPECT_EQ(Panel(0)->finished, 1);
  EXPECT_FALSE(MenuSlotTables->updates[480].Load());
  EXPECT_FALSE(MenuSlotTables->draws[480].Load());
  EXPECT_FALSE(MenuSlotTables->finals[480].Load());
  EXPECT_EQ(Panel(1)->active, 1);  // still shown
  EXPECT_EQ(Panel(2)->active, 0);  // never listed: faded from the start
}

TEST_F(SlidePanelsTest, TheTextsOfAPanelAreDrawnOneAfterAnotherUnlessHidden) {
  std::vector<std::tuple<float, float, u32, i8, float>> texts;
  Stub(MenuStringSpanGrouping, [&](Ptr<MenuStringParams> q) {
    texts.emplace_back(HostFloat(q->x), HostFloat(q->y), q->text.Load().address, q->font.Load(),
                       HostFloat(q->colour[3]));
    EXPECT_EQ(q->blend_selectors, 0x48);
    EXPECT_EQ(q->blended, 1);
    // The text is recorded before the width is returned, so the widths are 26, 27, 28 and 29, and
    // x runs 10, 36, 63, 91.
    return 25 + static_cast<i32>(texts.size());
  });
  const auto& packets = Stub(EmitGsRegisterPacket);
  const auto& rets = Stub(EmitDmaRetTag);
  SetUpSlidePanels();
  Panel(0)->x = 10.0f;
  // The item's byte comes out as the font of the third text alone.
  Panel(0)->item_bytes[2] = 1;
  DrawSlidePanel(480);
  EXPECT_THAT(packets, ElementsAre(FieldsAre(0x47u, 0x30000u, 5u, 1u)));
  EXPECT_THAT(texts, ElementsAre(FieldsAre(10.0f, 32.0f, 0x4D98C0u, 0, 0.0f),
                                 FieldsAre(36.0f, 32.0f, 0x4D98C8u, 0, 0.0f),
                                 FieldsAre(63.0f, 32.0f, 0x4D98D0u, 1, 0.0f),
                                 FieldsAre(91.0f, 32.0f, 0x4D98D8u, 0, 0.0f)));
  EXPECT_EQ(rets.size(), 1u);

  HideSlidePanels();
  DrawSlidePanel(480);
  EXPECT_EQ(packets.size(), 1u);
  EXPECT_EQ(texts.size(), 4u);
  ShowSlidePanels();
  // Panel 1 has two texts, which takes the count from 4 to 6 and shows that the panels draw again.
  DrawSlidePanel(481);
  EXPECT_EQ(texts.size(), 6u);
  EXPECT_EQ(Panel(8)->suppressed, 0);  // inactive records are left alone
}

TEST_F(SlidePanelsTest, WithEverySlotFrom480TakenNoPanelIsMadeAndNothingBeforeSlotZeroIsWritten) {
  for (i32 slot = 480; slot < kMenuSlots; ++slot) {
    MenuSlotTables->draws[slot] = DrawSlidePanel.As<void(i32)>();
  }
  // Entry -1 of the table at 0x493EA0 would be this word, so the marker shows whether a failed
  // search for a slot was used as an index.
  const Ptr<u32> before_tables(0x493EA0 - 4);
  *before_tables = 0x5A5A5A5A;
  SetUpSlidePanels();
  EXPECT_EQ(*before_tables, 0x5A5A5A5Au);
  EXPECT_FALSE(MenuSlotTables->updates[511].Load());  // the draw table's entry -1
  for (i32 n = 0; n < kSlidePanels; ++n) EXPECT_EQ(Panel(n)->active, 0);
}

}  // namespace
}  // namespace lifted
