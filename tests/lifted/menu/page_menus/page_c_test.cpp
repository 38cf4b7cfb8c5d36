// Screen T1's seven-entry list: the entries' set-up, the widgets' schedule, the wrapping cursor,
// the kept choice, and the cancel that closes the list and goes back to the first page.
#include <tuple>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "t1_drawing_test.h"
#include "t1_page_test.h"

namespace lifted {
namespace {

constexpr u64 kUp = 0x10, kDown = 0x40, kCross = 0x20000000, kCircle = 0x40000000;

// Page 3 in the shared T1 record. Its update answers 3 while the list stays and 1 when it returns
// to the first page. Unlike the first page, a confirm here stores a choice and keeps the list
// open.
class PageC : public T1Page {
 protected:
  PageC() {
    StubAllBut(MenuT1PageCInit, MenuT1PageCWindows, MenuT1PageCUpdate, MenuT1PageCDraw,
               MenuT1PageCOrnaments);
    t1->current_page = 3;
    t1->list_cursor = 1;
  }

  // All seven entries must have state 1 and be settled before the list takes moves and confirms;
  // six are not enough.
  void OpenEntries() {
    for (i32 i = 0; i < 7; ++i) {
      t1->list_windows[i]->state = 1;
      t1->list_windows[i]->settled = 1;
    }
  }

  // Gives the update exactly these events. Nothing carries over from an earlier call, so a 0
  // stands for an idle frame.
  i32 UpdateWith(u64 events) {
    MenuInputBlock[0]->all = events;
    return MenuT1PageCUpdate();
  }
};

TEST_F(PageC, TheSevenEntriesOpenOneAfterAnotherDownTheColumn) {
  const auto& windows = Stub(SubmenuInitWindow);
  const auto& resets = Stub(MenuResetInput);
  // Planted away from the default, since a start that reset the cursor to 1 could not otherwise be
  // told from one that kept it.
  t1->list_cursor = 5;
  EXPECT_EQ(MenuT1PageCInit(), 1);
  ASSERT_EQ(windows.size(), 7u);
  for (i32 i = 0; i < 7; ++i) {
    // Entry i lies 160 * i bytes into the list's windows and 30 * i below 56, and its order value
    // grows by 3. The last entry, i = 6, therefore gets 21 and stands at 236. The expected
    // position is compared bit for bit.
    EXPECT_THAT(windows[i], FieldsAre(t1.As<SubmenuWindow>(0x1160 + 160 * i), 5, 125, 150, 255, 134,
                                      45, u32(3 + 3 * i), F32(16.0f),
                                      F32::FromBits(std::bit_cast<u32>(56.0f + 30.0f * float(i))),
                                      F32(180.0f), F32(24.0f), F32(4.0f)));
  }
  EXPECT_THAT(resets, ElementsAre(FieldsAre(0)));
  EXPECT_EQ(t1->list_not_ready, 1);
  EXPECT_EQ(t1->list_cursor, 5);  // A later visit finds the cursor where it was left.
  const Ptr<ModalSubmenuRecord> blocks = ModalSubmenuPtrA;
  EXPECT_EQ(blocks->windows[0]->slot_request, 10);
  EXPECT_EQ(blocks->windows[1]->slot_request, 11);
  EXPECT_EQ(blocks->windows[1]->top, F32(408.0f));
  EXPECT_EQ(blocks->windows[0]->extra, 0xFF);
}

TEST_F(PageC, ItsWidgetsAreCreatedOnFramesFiveAndTwentySix) {
  const auto& created = Stub(CreateMenuWindow);
  // The frames run far past 26, to show that neither widget is made a second time.
  for (i32 frame = 0; frame < 120; ++frame) {
    t1->page_frame = frame;
    MenuT1PageCWindows();
  }
  const Ptr<MenuWindowParams> blocks = ModalSubmenuPtrA.Load().As<MenuWindowParams>();
  EXPECT_THAT(created, ElementsAre(FieldsAre(blocks), FieldsAre(blocks + 1)));
}

TEST_F(PageC, TheCursorWrapsAtBothEndsAndCrossKeepsTheEntryAfterTheMove) {
  struct Case {
    i16 cursor;
    u64 events;
    std::vector<i32> sounds;
    i16 after;
    // The stored choice counts from 0 and the cursor from 1, so entry 4 is kept as 3.
    i32 choice;  // -1: none stored
  };
  // Up is handled before down, and cross after both. From 3, down and cross move to 4 and store 3;
  // from 1, up and cross wrap to 7 and store 6. Up with down returns to 4 but still sounds twice.
  for (const Case& c : std::vector<Case>{{1, kUp, {1001}, 7, -1},
                                         {7, kDown, {1001}, 1, -1},
                                         {4, kUp | kDown, {1001, 1001}, 4, -1},
                                         {3, kDown | kCross, {1001, 1002}, 4, 3},
                                         {1, kUp | kCross, {1001, 1002}, 7, 6}}) {
    sounds = &Stub(PlaySoundEffect);
    // 0xEE is no valid entry, so finding it afterwards proves that nothing was stored.
    MenuT1OptionRecordPtr->list_choice = 0xEE;
    t1->list_cursor = c.cursor;
    OpenEntries();
    EXPECT_EQ(UpdateWith(c.events), 3);
    EXPECT_EQ(Heard(), c.sounds);
    EXPECT_EQ(t1->list_cursor, c.after);
    EXPECT_EQ(t1->list_cursor_index, c.after - 1);
    EXPECT_EQ(MenuT1OptionRecordPtr->list_choice, c.choice < 0 ? 0xEE : c.choice);
    EXPECT_EQ(t1->close_count, 0);
  }
}

TEST_F(PageC, TheListIsLockedUntilAllSevenHaveOpenedButALateCancelIsTaken) {
  t1->list_not_ready = 1;
  // The seventh entry is left closed on purpose, so one late window is enough to keep the whole
  // list locked.
  for (i32 i = 0; i < 6; ++i) {
    t1->list_windows[i]->state = 1;
    t1->list_windows[i]->settled = 1;
  }
  UpdateWith(kUp | kCross);
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(t1->list_not_ready, 1);
  OpenEntries();
  UpdateWith(kUp);
  EXPECT_TRUE(Heard().empty());  // The lock goes at the end of this update.
  EXPECT_EQ(t1->list_not_ready, 0);
  EXPECT_EQ(t1->list_open, 1);
  // The lock is put back by hand with the entries open. It is tested before it is cleared, so this
  // update still sees a locked list and the cancel is judged by the count alone.
  t1->list_not_ready = 1;
  t1->update_count = 15;
  UpdateWith(kCircle);
  EXPECT_TRUE(Heard().empty());
  t1->update_count = 16;
  UpdateWith(kCircle);
  EXPECT_THAT(Heard(), ElementsAre(1003));
  EXPECT_EQ(t1->close_count, 1);
}

TEST_F(PageC, ACancelClosesTheListAndGoesBackToTheFirstPageOnceAllHaveClosed) {
  const auto& closing = Stub(RequestWindowsClose);
  const auto& animated = Stub(SubmenuUpdateWindow);
  OpenEntries();
  t1->list_windows[2]->hold = 7;
  t1->list_windows[4]->glow_phase = 2;
  // Cross and circle both act here: the choice is confirmed with 1002, then the list closes with
  // 1003. On the first page a cross would have shut the circle out.
  EXPECT_EQ(UpdateWith(kCross | kCircle), 3);
  EXPECT_THAT(Heard(), ElementsAre(1002, 1003));
  EXPECT_THAT(closing, ElementsAre(FieldsAre(10, 11, 1)));
  // The update that starts the closing returns without stepping any window, so stepping begins
  // with the next one.
  EXPECT_TRUE(animated.empty());
  for (i32 i = 0; i < 7; ++i) {
    EXPECT_EQ(t1->list_windows[i]->state, 2);
    EXPECT_EQ(t1->list_windows[i]->hold, 0);
  }
  // Cleared so that the 11 found at the end must have been written by the return itself.
  ModalSubmenuPtrA.Load()->windows[1]->slot_request = 0;
  // The seventh entry stays unsettled. Twenty updates carry the count well past 16, so the answer
  // 3 shows that the count alone does not end the page.
  for (i32 i = 0; i < 7; ++i) t1->list_windows[i]->settled = i < 6 ? 1 : 0;
  for (i32 n = 0; n < 20; ++n) EXPECT_EQ(UpdateWith(0), 3);
  // The glow is left as it was during the closing, although the cursor is not on this entry.
  EXPECT_EQ(t1->list_windows[4]->glow_phase, 2);
  t1->list_windows[6]->settled = 1;
  EXPECT_EQ(UpdateWith(0), 1);
  EXPECT_EQ(ModalSubmenuPtrA.Load()->windows[1]->slot_request, 11);
  // 20 waiting updates and the one that returned make 21, with seven entries stepped in each.
  EXPECT_EQ(animated.size(), 7u * 21);  // Only the entries are stepped while closing.
}

TEST_F(PageC, EachEntryIsDrawnWithItsLabelAndItsShadowInTheEntrysFade) {
  std::vector<DrawnText> texts;
  Stub(SubmenuDrawStringAlt, RecordTexts(texts));
  const auto& windows = Stub(SubmenuDrawWindow);
  const auto& corners = Stub(SubmenuDrawWindowCorners);
  // Distinct addresses 16 apart identify the labels. The drawing stub records the address, so no
  // text has to exist there.
  for (i32 i = 0; i < 7; ++i) MenuT1PageCLabels[i] = Ptr<char>(0x00600000 + 16 * u32(i));
  PlantCaptionColour();
  MenuT1ListAdvance = F32(2.5f);
  // Entry 3 alone gets a place and an alpha. Each entry draws its shadow and then its text, so its
  // two records are numbers 6 and 7.
  t1->list_windows[3]->target_x = F32(16.5f);
  t1->list_windows[3]->target_y = F32(146.0f);
  t1->list_windows[3]->alpha = 70;
  MenuT1PageCDraw();
  MenuT1PageCOrnaments();
  ASSERT_EQ(texts.size(), 14u);
  for (i32 i = 0; i < 7; ++i) {
    EXPECT_EQ(texts[2 * i].text, 0x00600000 + 16 * u32(i));
    EXPECT_EQ(texts[2 * i].shadow, 1);
    EXPECT_EQ(texts[2 * i + 1].text, 0x00600000 + 16 * u32(i));
    EXPECT_EQ(texts[2 * i + 1].shadow, 0);
    EXPECT_EQ(texts[2 * i].advance, F32(2.5f));
    EXPECT_EQ(std::get<0>(windows[i]), t1.As<SubmenuWindow>(0x1160 + 160 * i));
    EXPECT_EQ(std::get<0>(corners[i]), t1.As<SubmenuWindow>(0x1160 + 160 * i));
  }
  EXPECT_EQ(texts[6].colour, (std::vector<u32>{10, 20, 30, 70}));
  // The text is offset by 8 and 5 from the target, 16.5 and 146 giving 24.5 and 151, with the
  // shadow one further right and down.
  EXPECT_EQ(std::tie(texts[6].x, texts[6].y), std::make_tuple(F32(25.5f), F32(152.0f)));
  EXPECT_EQ(std::tie(texts[7].x, texts[7].y), std::make_tuple(F32(24.5f), F32(151.0f)));
}

}  // namespace
}  // namespace lifted
