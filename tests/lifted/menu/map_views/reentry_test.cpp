// Putting the spot screen back after a submenu: the slot, the two restored copies, the view, the
// progress counts and the panel, over a made-up table and element file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/image_editor/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Each test plants its data in the images SpotTableCopy and SpotScreenWorkCopy and then calls
// ReenterSpotScreen, which copies them over the live SpotTable and the block behind
// SpotScreenWorkPointer. Spot or view values written straight to the live side would be lost in
// that copy. SpotNav, the menu globals and the profile marks are set directly.
class SpotScreenReentry : public GameTest {
 protected:
  SpotScreenReentry() {
    SpotScreenWorkPointer = New<SpotScreenWork>();
    std::string digits;
    for (char d = '0'; d <= '9'; ++d) digits += std::string{'D', d, '\0'};
    // Ten strings of three bytes lie back to back: 'D', the digit and a zero. A number drawn from
    // them shows which digits were picked, so 7 in two places reads "D0D7".
    Plant(&PaddedDigitTexts[0],
          std::span(reinterpret_cast<const u8*>(digits.data()), digits.size()));
    // Every byte of both images differs from what the working copies hold now.
    for (u32 i = 0; i < kSpotTableBytes; i += 4) {
      (&SpotTableCopy[0]).As<u32>(static_cast<i32>(i))[0] = i * 2654435761u;
    }
    for (u32 i = 0; i < kSpotScreenFileBytes; ++i) {
      (&SpotScreenWorkCopy[0])[static_cast<i32>(i)] = static_cast<u8>(i * 3 + 1);
    }
    // The pattern above also fills the entry ids, so this must come after it. An id of -1 makes a
    // row empty, and a spot then counts nothing until a test fills some of its rows.
    for (i32 g = 0; g < kSpotGroups; ++g) {
      for (i32 s = 0; s < kSpotsPerGroup; ++s) {
        for (i32 row = 0; row < kSpotEntries; ++row) CopySpot(g, s)->entries[row]->entry_id = -1;
      }
    }
    // This points into the image, not at the live block, so the view vector set here reaches the
    // screen through the restore.
    copy = (&SpotScreenWorkCopy[0]).As<SpotScreenWork>();
    copy->view_vector->Set(100.0f, 200.0f, 300.0f);
    CopySpot(0, 0)->position->Set(1.0f, 2.0f, 3.0f);
    CopySpot(0, 3)->position->Set(10.0f, 20.0f, 30.0f);
    MenuCameraBaseOffset->Set(7.0f, 8.0f, 9.0f);
    Stub(PadSetRepeat);
    Stub(SetApproachSteps);
    Stub(FindTable3302Record, [](i64) { return 40; });
  }
  static Ptr<Spot> CopySpot(i32 g, i32 s) { return &SpotTableCopy[g]->spots[s]; }
  // Sets the marks of ids 0 to count - 1 and leaves the higher ids alone, so a loop whose counts
  // may fall has to clear the marks itself.
  static void MarkFirst(i32 count) {
    for (i32 id = 0; id < count; ++id) PlayerProfiles[0]->mission_marks[id] = 0x02;
  }
  Ptr<SpotScreenWork> copy;
};

TEST_F(SpotScreenReentry, BothWorkingCopiesAreRestoredAndSlotFiveGetsTheScreensRoutines) {
  MenuSlotTables->draws[5] = nullptr;
  ReenterSpotScreen(25);
  EXPECT_EQ(HostBytes(&SpotTable[0], kSpotTableBytes),
            HostBytes(&SpotTableCopy[0], kSpotTableBytes));
  // The equality also shows that the fields checked below lie outside these bytes: a main_slot of
  // 5 written among them would break the pattern.
  EXPECT_EQ(HostBytes(SpotScreenWorkPointer.Load(), kSpotScreenFileBytes),
            HostBytes(&SpotScreenWorkCopy[0], kSpotScreenFileBytes));
  EXPECT_EQ(MenuSlotTables->updates[5].Load().pc, 0x220DB8u);
  EXPECT_EQ(MenuSlotTables->finals[5].Load().pc, 0x222888u);
  EXPECT_FALSE(MenuSlotTables->draws[5].Load());
  const Ptr<SpotScreenWork> work = SpotScreenWorkPointer;
  EXPECT_EQ(work->main_slot, 5);
  EXPECT_EQ(work->frames_goal, 25);
  EXPECT_EQ(work->counting, 1);
  EXPECT_EQ(work->leaving, 0);
  EXPECT_EQ(work->unk1405, 0xFF);
}

TEST_F(SpotScreenReentry, WithSlotFiveTakenNothingIsWrittenInFrontOfTheTables) {
  MenuSlotTables->draws[5] = MenuSlotRoutine(0x123450);
  // The word at index -1 of the updates table, which a store through a slot number of -1 would
  // hit.
  const Ptr<u32> before_updates = (&MenuSlotTables->updates[0]).As<u32>() - 1;
  ReenterSpotScreen(25);
  EXPECT_EQ(*before_updates, 0u);
  EXPECT_FALSE(MenuSlotTables->updates[5].Load());
  EXPECT_EQ(SpotScreenWorkPointer->counting, 0);
  // The image holds -1 here and the live table still holds 0, so a zero means that the copy did
  // not run.
  EXPECT_EQ(SpotTable[0]->spots[0]->entries[0]->entry_id, 0);  // not restored either
}

TEST_F(SpotScreenReentry, TheSceneOffsetComesFromTheSpotSelectedOnEntryAndTheFirstSpot) {
  SpotNav->group = 0;
  SpotNav->spot = 3;
  MarkFirst(1);
  const auto& steps = Stub(SetApproachSteps);
  ReenterSpotScreen(5);
  // The offset is the view vector less the selected spot's distance from the first spot. Spot (0,
  // 3) is 10 - 1 = 9 away in x, which gives 100 - 9 = 91; y gives 200 - 18 = 182 and z gives 300 -
  // 27 = 273.
  EXPECT_THAT(HostFloats(SpotNav->scene_offset, 3), ElementsAre(91, 182, 273));
  EXPECT_THAT(HostFloats(SpotNav->reference_vector, 3), ElementsAre(1, 2, 3));
  EXPECT_THAT(HostFloats(MenuCameraVector, 3), ElementsAre(100, 200, 300));
  EXPECT_THAT(HostFloats(MenuCameraOffset, 3), ElementsAre(7, 8, 9));
  EXPECT_THAT(steps, ElementsAre(FieldsAre(Ptr<Vec4>(0x490520), Ptr<Vec4>(0x4969E0))));
  // A mark moves the selection from group 0 to spot (1, 4), after label 0 named spot (0, 3).
  EXPECT_EQ(SpotNav->group, 1);
  EXPECT_EQ(SpotNav->spot, 4);
  EXPECT_EQ(SpotScreenWorkPointer->labels[0]->text, Ptr<char>(SpotTable[0]->spots[3]->text));
}

TEST_F(SpotScreenReentry, ASelectionOutsideTheTableComesBackAsTheFirstSpot) {
  // One group past the end, one below zero, and a good group with a spot past the end. The last
  // pair shows that a bad spot number discards the group as well. No marks are set, so the
  // selection then stays in group 0.
  for (const auto& [group, spot] : {std::pair{16, 0}, std::pair{-1, 2}, std::pair{3, 8}}) {
    SCOPED_TRACE(testing::Message() << group << " " << spot);
    SpotNav->group = group;
    SpotNav->spot = spot;
    ReenterSpotScreen(5);
    EXPECT_EQ(SpotNav->group, 0);
    EXPECT_EQ(SpotNav->spot, 0);
    EXPECT_EQ(SpotScreenWorkPointer->labels[0]->text, Ptr<char>(SpotTable[0]->spots[0]->text));
    // The first spot is no distance from itself, so the view vector comes through unchanged.
    EXPECT_THAT(HostFloats(SpotNav->scene_offset, 3), ElementsAre(100, 200, 300));
  }
}

TEST_F(SpotScreenReentry, TheCountsAndTextsDescribeTheSpotSelectedAfterTheRule) {
  const Ptr<Spot> spot = CopySpot(1, 4);
  spot->number = 7;
  spot->entries[0]->entry_id = 0;  // marked
  spot->entries[0]->min_percent = -1;
  spot->entries[0]->prerequisite_id = -1;
  spot->entries[0]->min_marked_rows = -1;
  spot->entries[5]->entry_id = 50;  // not marked, available
  spot->entries[5]->min_percent = -1;
  spot->entries[5]->prerequisite_id = -1;
  spot->entries[5]->min_marked_rows = -1;
  spot->entries[6]->entry_id = 1;  // marked, wanting more than the percentage
  spot->entries[6]->min_percent = 90;
  spot->entries[6]->prerequisite_id = -1;
  spot->entries[6]->min_marked_rows = -1;
  SpotNav->group = 0;
  SpotNav->spot = 3;
  // Ids 0 to 43 are marked, which moves the selection to (1, 4), and 44 * 100 / 89 is cut to 49.
  // Rows 0 and 5 are available, since row 6 wants 90 percent; rows 0 and 6 are marked. Both counts
  // are 2, but over different rows.
  MarkFirst(44);
  ReenterSpotScreen(5);
  const Ptr<SpotScreenWork> work = SpotScreenWorkPointer;
  EXPECT_EQ(work->marked_total, 44);
  EXPECT_EQ(work->completion_percent, 49);
  EXPECT_EQ(work->available_entries, 2);
  EXPECT_EQ(work->marked_rows, 2);
  EXPECT_EQ(HostString(work->number_text), "D0D7");
  EXPECT_EQ(HostString(work->available_text), "D0D2");
  EXPECT_EQ(HostString(work->marked_text), "D0D2");
  EXPECT_EQ(HostString(work->percent_text), "D0D4D9");
  EXPECT_EQ(work->labels[9]->text, Ptr<char>(work->number_text));
  EXPECT_EQ(work->labels[12]->text, Ptr<char>(work->percent_text));
  EXPECT_EQ(StubCallNames(), (std::vector<std::string>{"SetApproachSteps", "FindTable3302Record",
                                                       "PadSetRepeat", "PadSetRepeat"}));
}

TEST_F(SpotScreenReentry, ThePercentageIsOfEightyNineAndAboveNinetyOneSetsTheExtraImage) {
  struct Case {
    i32 marked;
    i32 percent;
    i8 extra;
  };
  // The division drops its fraction and is not held at 100: 88 * 100 / 89 is 98.9 and gives 98,
  // while 100 marks give 112. The extra image changes between 91 and 92 marks, not at a full 100
  // percent.
  const Case cases[] = {{0, 0, 0},    {44, 49, 0},  {88, 98, 0},  {89, 100, 0},
                        {91, 102, 0}, {92, 103, 1}, {100, 112, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marked);
    for (i32 id = 0; id < kEntryIds; ++id) PlayerProfiles[0]->mission_marks[id] = 0;
    MarkFirst(c.marked);
    // A mark moves the selection out of group 0, so the cases start from another group.
    SpotNav->group = 2;
    ReenterSpotScreen(5);
    EXPECT_EQ(SpotScreenWorkPointer->completion_percent, c.percent);
    EXPECT_EQ(Menu2DGalleryExtraImage, c.extra);
  }
}

TEST_F(SpotScreenReentry, TheFlagTheVisitCountAndTheHighlightAreCarriedOver) {
  struct Case {
    u8 flag, flag_after, visits, visits_after;
  };
  // A flag of 1 is kept and the other values tried become 0. The visit count rises until it
  // reaches 2. The count 0x81 stays as it is, which shows an unsigned comparison: read as a signed
  // byte it would be below 2 and would be raised.
  const Case cases[] = {{1, 1, 0, 1}, {2, 0, 1, 2}, {0xFF, 0, 2, 2}, {0, 0, 0x81, 0x81}};
  SpotScreenSavedHighlight = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.flag});
    SpotNav->model_view_flag = c.flag;
    MenuScreenStates->unk00 = c.visits;
    // Set again for each case, so that the zeros below come from this re-entry and not from the
    // one before.
    MenuTextureCount = 4;
    MenuPaletteCount = 6;
    SpotNav->slot_index = 2;
    ReenterSpotScreen(5);
    EXPECT_EQ(SpotNav->model_view_flag, c.flag_after);
    EXPECT_EQ(MenuScreenStates->unk00, c.visits_after);
    EXPECT_EQ(SpotNav->slot_index, 0);
    EXPECT_EQ(MenuUnk4685CC, 3);
    EXPECT_EQ(MenuScreenStates->unk14, 3);
    EXPECT_EQ(MenuTextureCount, 0);
    EXPECT_EQ(MenuPaletteCount, 0);
  }
}

TEST_F(SpotScreenReentry, PanelTextsPastTheEndOfTable3302GiveTheLastRecord) {
  // Label 5 takes the third record after the one found, as the layout test shows with 40 and 43.
  // From 157 that would be record 160, past the last one at 159, so the lookups have to be held to
  // the table.
  Stub(FindTable3302Record, [](i64) { return 157; });
  ReenterSpotScreen(5);
  const Ptr<SpotScreenWork> work = SpotScreenWorkPointer;
  EXPECT_EQ(work->labels[1]->text, Ptr<char>(MenuTexts3302[157]->text));
  EXPECT_EQ(work->labels[3]->text, Ptr<char>(MenuTexts3302[159]->text));
  EXPECT_EQ(work->labels[4]->text, Ptr<char>(MenuTexts3302[159]->text));
  EXPECT_EQ(work->labels[8]->text, Ptr<char>(MenuTexts3302[159]->text));
}

TEST_F(SpotScreenReentry, ThePanelsBarsAndLabelsStandWhereTheLayoutPutsThem) {
  SpotPanelAvailableX = 444.0f;
  ReenterSpotScreen(5);
  const Ptr<SpotScreenWork> work = SpotScreenWorkPointer;
  struct BarCase {
    i32 id;
    float x0, y0, y1;
    u8 kind;
  };
  // The bars come in pairs, the one of kind 1 standing 4 to the left of and 4 above its partner of
  // kind 2, and each reaches x = 640. The three lower pairs are 32 apart: 336, 368 and 400 for
  // kind 2.
  const BarCase bars[] = {{103, 268, 280, 312, 1}, {102, 272, 284, 316, 2}, {104, 280, 336, 364, 2},
                          {105, 276, 332, 360, 1}, {106, 280, 368, 396, 2}, {107, 276, 364, 392, 1},
                          {108, 280, 400, 428, 2}, {109, 276, 396, 424, 1}};
  for (i32 k = 0; k < kSpotScreenBars; ++k) {
    SCOPED_TRACE(k);
    const Ptr<SpotScreenBar> bar = &work->bars[k];
    EXPECT_EQ(bar->id, bars[k].id);
    EXPECT_THAT(HostFloats(bar, 4), ElementsAre(bars[k].x0, bars[k].y0, 640, bars[k].y1));
    EXPECT_EQ(bar->kind, bars[k].kind);
    EXPECT_EQ(HostFloat(bar->colour->w), 128.0f);
    EXPECT_EQ(HostFloat(bar->second_colour->w), 0.0f);
  }
  EXPECT_THAT(HostFloats(work->bars[0]->colour, 3), ElementsAre(16, 80, 136));
  struct LabelCase {
    i32 id;
    float x, y;
  };
  // Each row's first label stands 8 right of and 2 below the corner of its kind 2 bar: bar 104
  // begins at (280, 336) and label 116 at (288, 338). Label 125 takes its x from
  // SpotPanelAvailableX, set to 444 above.
  const LabelCase labels[] = {{115, 280, 286}, {116, 288, 338}, {117, 288, 370}, {118, 288, 402},
                              {119, 408, 338}, {120, 408, 370}, {121, 408, 402}, {122, 458, 370},
                              {123, 468, 402}, {124, 428, 338}, {125, 444, 370}, {126, 428, 370},
                              {127, 428, 402}};
  for (i32 k = 0; k < kSpotScreenLabels; ++k) {
    SCOPED_TRACE(k);
    const Ptr<SpotScreenLabel> label = &work->labels[k];
    EXPECT_EQ(label->id, labels[k].id);
    EXPECT_EQ(HostFloat(label->x), labels[k].x);
    EXPECT_EQ(HostFloat(label->y), labels[k].y);
    EXPECT_EQ(label->style, k == 0 ? 24 : 20);
  }
  // The stubbed lookup answers 40, and this label uses the record three further on.
  EXPECT_EQ(work->labels[5]->text, Ptr<char>(MenuTexts3302[43]->text));
}

}  // namespace
}  // namespace lifted
