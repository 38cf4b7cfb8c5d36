// Screen H2's entry, its post task, how screen H1 ends, the layouts of work area slots 11 and 12,
// and the reset of the side result tallies.
#include <string>
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/link_settings/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/result_tallies/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/records.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks how screens H1 and H2 are laid out in memory, entered and ended. The layout routines
// derive the work pointers from the work area table, the H2 entry takes a free screen task slot
// and fills its work record, and the post tasks free that slot once handed_over is set. The tests
// plant stale or guard values first, so that a missing reset or a stray write shows. The dialog
// test covers the other way out of H1, where an answer ends the menus.
TEST_F(GameTest, TheSideResultTalliesAreClearedAndNothingAroundThem) {
  // Starts one byte before the tallies, so the ten bytes are a guard, the eight that must be
  // cleared, and another guard.
  const Ptr<u8> bytes = Ptr<u8>((&SideResultTallies).address) - 1;
  for (i32 i = 0; i < 10; ++i) bytes[i] = 0xAA;
  SideResultTallies[0] = 3;
  SideResultTallies[1] = 1;
  SideResultTallies[2] = 2;
  ClearSideResultTallies();
  EXPECT_THAT(HostBytes(bytes, 10), ElementsAre(0xAA, 0, 0, 0, 0, 0, 0, 0, 0, 0xAA));
}

// The slot starts off a 16-byte bound, so 0x00A00004 is first rounded up to 0x00A00010. The work
// record follows at 0x82000 from there and the selector record 0xF30 further on.
TEST_F(GameTest, SlotElevenHoldsTheTwoBuffersAndTheSelectorRecordOnSixteenByteBounds) {
  MenuWorkAreaTable[11] = Ptr<u8>(0x00A00004);
  // The second pass must give the same addresses: the layout starts from the table's pointer each
  // time and does not build on its last result.
  for (i32 pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(LayoutWorkAreaSlot11(), 176);
    EXPECT_EQ(ScreenH1Pack.Load().address, 0x00A00010u);
    EXPECT_EQ(ScreenH1WorkPointer.Load().address, 0x00A82010u);
    EXPECT_EQ(SelectorWorkPointer.Load().address, 0x00A82F40u);
  }
}

// This base is already aligned and stays as it is. The pack state lies 0x730 past the screen's
// record, the load buffer 0x10 after that, and the free area 0x48000 further on. The routine
// returns the address of the free area.
TEST_F(GameTest, SlotTwelveHoldsScreenH2sRecordThePackStateAndTheLoaderBuffer) {
  MenuWorkAreaTable[12] = Ptr<u8>(0x00B00000);
  for (i32 pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(LayoutWorkAreaSlot12(), 0x00BCA740u);
    EXPECT_EQ(MenuScreenHWorkPointer.Load().address, 0x00B82000u);
    EXPECT_EQ(MenuPackBuffer.Load().address, 0x00B82730u);
    EXPECT_EQ(ScreenHLoadBuffer.Load().address, 0x00B82740u);
    EXPECT_EQ(ScreenHFreeArea.Load().address, 0x00BCA740u);
  }
}

// Sets up a visit that has nothing to repair: the three entries hold parts 10, 11 and 12 in column
// 1, so no part is searched for. The 99 in column 14 and the 77 in the halfwords are markers,
// which the entry clears only for a row it has to fill.
class ScreenH2Entry : public GameTest {
 public:
  ScreenH2Entry() {
    MenuScreenHWorkPointer = work;
    SharedScreenRecordPointer = PlayerData[0];
    ItemFlagTable1 = first_counts;
    ItemFlagTable2 = second_counts;
    for (i32 k = 0; k < 3; ++k) {
      PlayerData[0]->class_file_rows[k][1] = 10 + k;
      PlayerData[0]->class_file_rows[k][14] = 99;
      PlayerData[0]->halfwords[k] = 77;
    }
    // The captions start at the first entry with record 22, here entry 40.
    MenuTexts3300[40]->record = 22;
    StubPending();
    Stub(PadSetRepeat);
    Stub(FindFlaggedItemA, [](i32, i32) { return -1; });
    Stub(FindFlaggedItemB, [](i32, i32) { return -1; });
  }

  Ptr<MenuScreenHWork> work = NewBytes(0x730).As<MenuScreenHWork>();
  // Counts are kept in groups of 64 bytes, so item 6 of group 1 is at 64 + 6.
  Ptr<u8> first_counts = NewBytes(16 * 64).As<u8>();
  Ptr<u8> second_counts = NewBytes(16 * 64).As<u8>();
};

TEST_F(ScreenH2Entry, RegistersTheScreenAndFillsItsBlocks) {
  const auto& repeats = Stub(PadSetRepeat);
  // With slot 0 taken the screen must use slot 1, which tells a stored task_index from a zero left
  // in the record.
  MenuSlotTables->screen_tasks[0] = MenuSlotRoutine(0x100000);
  // Leftovers of an earlier visit. A handed_over that stayed set would make the post task end the
  // new screen at once.
  work->handed_over = 1;
  work->frame_counter = 7;
  MenuLoadProgress = 5;
  MenuScreenStep = 9;
  ScreenHReloading = 1;
  // Marks the screen as already visited, so seen_this_session becomes 1.
  MenuScreenStates->unk09[2] = 1;

  MenuScreenH2Entry(4);

  EXPECT_EQ(MenuSlotTables->screen_tasks[1].Load().pc, MenuScreenHTask.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[1].Load().pc, MenuScreenHPostTask.pc);
  EXPECT_EQ(work->task_index, 1);
  EXPECT_EQ(work->frame_counter, 0u);
  EXPECT_EQ(work->handed_over, 0);
  EXPECT_EQ(work->model_shown, 1);
  EXPECT_EQ(work->seen_this_session, 1);
  EXPECT_EQ(MenuUnk4685CC, 4);
  EXPECT_EQ(MenuCursorTable[0], 4);
  EXPECT_EQ(MenuLoadProgress, 0);
  EXPECT_EQ(MenuScreenStep, 0);
  EXPECT_EQ(ScreenHReloading, 0);

  const float tops[] = {24, 56, 88, 120, 152, 184, 408};
  const i32 slots[] = {15, 16, 17, 18, 19, 20, 21};
  for (i32 n = 0; n < 7; ++n) {
    EXPECT_EQ(HostFloat(work->windows[n]->top), tops[n]) << n;
    EXPECT_EQ(work->windows[n]->slot_request, slots[n]) << n;
  }
  // The sixth window runs from 184 to 208, 24 high.
  EXPECT_EQ(HostFloat(work->windows[5]->bottom), 208.0f);
  EXPECT_EQ(work->windows[3]->item_word, 2);
  EXPECT_EQ(work->windows[3]->highlight_group, 25);
  EXPECT_EQ(work->windows[6]->extra, 0xFF);
  EXPECT_EQ(work->windows[1]->extra, 0);
  // Labels 1 to 5 take entries 40 to 44 and stand 5 below the tops of windows 1 to 5: 56 gives 61,
  // 184 gives 189.
  for (i32 k = 0; k < 5; ++k) {
    EXPECT_EQ(work->labels[1 + k]->text.Load().address, (&MenuTexts3300[40 + k]->text).address);
    EXPECT_EQ(HostFloat(work->labels[1 + k]->y), 61.0f + 32.0f * k);
    EXPECT_EQ(work->labels[1 + k]->slot_request, 40 + k);
  }
  EXPECT_EQ(work->list->count, 5);
  EXPECT_EQ(work->list->slot_request, 410);
  EXPECT_THAT(repeats,
              ElementsAre(FieldsAre(0, 0, 0x10u, 20u, 10u), FieldsAre(0, 0, 0x40u, 20u, 10u),
                          FieldsAre(1, 0, 0x10u, 20u, 10u), FieldsAre(1, 0, 0x40u, 20u, 10u)));
  EXPECT_EQ(StubCallNames().size(), 4u);  // With every entry filled nothing is searched for.
}

// The last captions would lie past table 3300: they take its last record.
TEST_F(ScreenH2Entry, CaptionsNearTheTablesEndStayInsideIt) {
  // Removes the fixture's match, so the search reaches entry 509.
  MenuTexts3300[40]->record = 0;
  MenuTexts3300[509]->record = 22;
  MenuScreenH2Entry(0);
  // Label 3 gets 509 + 2 = 511 by itself. Labels 4 and 5 would get 512 and 513 and are held at
  // 511.
  EXPECT_EQ(work->labels[3]->text.Load().address, (&MenuTexts3300[511]->text).address);
  EXPECT_EQ(work->labels[4]->text.Load().address, (&MenuTexts3300[511]->text).address);
  EXPECT_EQ(work->labels[5]->text.Load().address, (&MenuTexts3300[511]->text).address);
}

TEST_F(ScreenH2Entry, WithEveryScreenTaskTakenNothingIsRegisteredOrWritten) {
  for (i32 i = 0; i < kScreenTasks; ++i)
    MenuSlotTables->screen_tasks[i] = MenuSlotRoutine(0x100000);
  // The words just before the two tables are where a slot index of -1 would write, so they serve
  // as guards.
  const Ptr<u32> before_tasks = Ptr<u32>((&MenuSlotTables->screen_tasks).address) - 1;
  const Ptr<u32> before_posts = Ptr<u32>((&MenuSlotTables->screen_post_tasks).address) - 1;
  *before_tasks = 0x1234;
  *before_posts = 0x5678;
  work->task_index = 3;
  MenuScreenH2Entry(0);
  EXPECT_EQ(*before_tasks, 0x1234u);
  EXPECT_EQ(*before_posts, 0x5678u);
  EXPECT_EQ(work->task_index, 3);
  // The visit is not recorded either, so a later entry that finds a slot still counts as the
  // first.
  EXPECT_EQ(MenuScreenStates->unk09[2], 0);
}

// An entry without a first part takes the group's first item from the first count table, or from
// the second, whose unit then moves to the first.
TEST_F(ScreenH2Entry, EmptyEntriesTakeAFirstPart) {
  struct Case {
    i32 in_first, in_second, taken;
    u8 first_after, second_after;
  };
  // When only the second table has the item, one unit moves across: 255 + 1 wraps to 0 in the
  // first and 255 becomes 254 in the second. With no item in either table the part stays -1.
  for (const Case c :
       {Case{5, -1, 5, 255, 255}, Case{-1, 6, 6, 0, 254}, Case{-1, -1, -1, 255, 255}}) {
    SCOPED_TRACE(c.taken);
    PlayerData[0]->class_file_rows[1][1] = -1;
    first_counts[64 + 6] = 255;  // The first table's count wraps.
    second_counts[64 + 6] = 255;
    // Index 63 is the last count of group 0, right before the group being changed.
    first_counts[63] = 255;
    second_counts[63] = 255;
    const auto& a = Stub(FindFlaggedItemA, [&](i32, i32) { return c.in_first; });
    const auto& b = Stub(FindFlaggedItemB, [&](i32, i32) { return c.in_second; });
    MenuScreenH2Entry(0);
    EXPECT_THAT(a, ElementsAre(FieldsAre(1, 0)));
    // The second table is asked only after the first has given a negative answer.
    EXPECT_EQ(b.size(), c.in_first < 0 ? 1u : 0u);
    EXPECT_EQ(PlayerData[0]->class_file_rows[1][1], c.taken);
    EXPECT_EQ(PlayerData[0]->class_file_rows[1][14], 0);
    EXPECT_EQ(PlayerData[0]->halfwords[1], 0);
    EXPECT_EQ(PlayerData[0]->class_file_rows[0][14], 99);  // Filled rows stay as they are.
    EXPECT_EQ(PlayerData[0]->halfwords[2], 77);
    EXPECT_EQ(first_counts[64 + 6], c.first_after);
    EXPECT_EQ(second_counts[64 + 6], c.second_after);
    EXPECT_EQ(first_counts[63], 255);  // Nothing moves outside group 1.
    EXPECT_EQ(second_counts[63], 255);
    // Frees the slots again, so that each case starts with all of them empty.
    for (i32 i = 0; i < kScreenTasks; ++i) MenuSlotTables->screen_tasks[i] = nullptr;
  }
}

// Only the first entry after the menus were entered marks the classes whose buffers either
// player has as not filled.
TEST_F(ScreenH2Entry, TheFirstVisitMarksTheBuffersOfBothPlayersAsNotFilled) {
  PlayerData[0]->class_buffers[3][0] = Ptr<u8>(0x1000);
  // This buffer belongs to the second player, yet its flag is cleared in the first player's
  // record, which is the shared screen record here.
  PlayerData[1]->class_buffers[5][1] = Ptr<u8>(0x2000);
  for (i32 j = 0; j < 14; ++j) {
    PlayerData[0]->class_buffers_filled[j][0] = 1;
    PlayerData[0]->class_buffers_filled[j][1] = 1;
  }
  MenuScreenH2Entry(0);
  // Takes the visit mark as it was before this entry set it, so it is 0 now and 1 on the next
  // visit.
  EXPECT_EQ(work->seen_this_session, 0);
  EXPECT_EQ(PlayerData[0]->class_buffers_filled[3][0], 0);
  EXPECT_EQ(PlayerData[0]->class_buffers_filled[5][1], 0);
  // Only the column of a buffer that exists is cleared: class 3 has none in column 1, and class 4
  // has none at all.
  EXPECT_EQ(PlayerData[0]->class_buffers_filled[3][1], 1);
  EXPECT_EQ(PlayerData[0]->class_buffers_filled[4][0], 1);
  EXPECT_EQ(MenuScreenStates->unk09[2], 1);

  // Set again by hand to show that a second entry leaves the flags alone.
  PlayerData[0]->class_buffers_filled[3][0] = 1;
  RemoveScreenTasks(0);
  MenuScreenH2Entry(0);
  EXPECT_EQ(work->seen_this_session, 1);
  EXPECT_EQ(PlayerData[0]->class_buffers_filled[3][0], 1);
}

// While handed_over is 0 the post task changes nothing. Afterwards it undoes the entry's work,
// clearing the same two button repeats on both pads and emptying both task slots.
TEST_F(ScreenH2Entry, ThePostTaskEndsTheScreenOnlyOnceItAsks) {
  const auto& cleared = Stub(PadClearRepeat);
  work->task_index = 0;
  MenuSlotTables->screen_tasks[0] = MenuScreenHTask;
  MenuSlotTables->screen_post_tasks[0] = MenuScreenHPostTask;
  MenuScreenHPostTask(0);
  EXPECT_TRUE(cleared.empty());
  EXPECT_TRUE(MenuSlotTables->screen_tasks[0].Load());

  work->handed_over = 1;
  MenuScreenHPostTask(0);
  EXPECT_THAT(cleared, ElementsAre(FieldsAre(0, 0, 0x10u), FieldsAre(0, 0, 0x40u),
                                   FieldsAre(1, 0, 0x10u), FieldsAre(1, 0, 0x40u)));
  EXPECT_FALSE(MenuSlotTables->screen_tasks[0].Load());
  EXPECT_FALSE(MenuSlotTables->screen_post_tasks[0].Load());
}

TEST_F(GameTest, ScreenH1sPostTaskEndsItOnceItHasHandedOver) {
  const auto& cleared = Stub(PadClearRepeat);
  const Ptr<ScreenH1Work> work = New<ScreenH1Work>();
  ScreenH1WorkPointer = work;
  work->task_index = 2;
  // Fills the slots on either side as well, to show that only the screen's own slot 2 is emptied.
  for (i32 i = 1; i < 4; ++i) {
    MenuSlotTables->screen_tasks[i] = MenuSlotRoutine(0x100000);
    MenuSlotTables->screen_post_tasks[i] = MenuSlotRoutine(0x100000);
  }
  MenuScreenH1PostTask(2);
  EXPECT_TRUE(cleared.empty());
  EXPECT_TRUE(MenuSlotTables->screen_tasks[2].Load());

  // A value of -1 ends the screen too, so the check is not for a positive one.
  work->handed_over = -1;
  MenuScreenH1PostTask(2);
  // Four buttons on each pad, against two on screen H2: 0x20 and 0x80 are cleared here as well.
  EXPECT_THAT(cleared,
              ElementsAre(FieldsAre(0, 0, 0x10u), FieldsAre(0, 0, 0x40u), FieldsAre(0, 0, 0x20u),
                          FieldsAre(0, 0, 0x80u), FieldsAre(1, 0, 0x10u), FieldsAre(1, 0, 0x40u),
                          FieldsAre(1, 0, 0x20u), FieldsAre(1, 0, 0x80u)));
  EXPECT_FALSE(MenuSlotTables->screen_tasks[2].Load());
  EXPECT_FALSE(MenuSlotTables->screen_post_tasks[2].Load());
  EXPECT_TRUE(MenuSlotTables->screen_tasks[1].Load());
  EXPECT_TRUE(MenuSlotTables->screen_post_tasks[3].Load());
}

// The answer 0 ends the menus with result 3, its words set before any window closes.
TEST_F(GameTest, ScreenH1sLeaveDialogEndsTheMenusOnlyOnTheAnswerZero) {
  std::vector<std::string> events;
  // The checks inside the stub run at the moment of each close request, so they prove the order
  // and not just the final state.
  Stub(RequestWindowsClose, [&](i32 first, i32 last, i32 mode) {
    EXPECT_EQ(MenuInputLock, 1);
    EXPECT_EQ(MenuResult, 3);
    events.push_back(std::to_string(first) + "-" + std::to_string(last) + ":" +
                     std::to_string(mode));
  });
  DialogChoiceResult = 1;
  MenuScreenH1DialogCallback();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(MenuResult, 0);

  DialogChoiceResult = 0;
  // Nonzero beforehand, so that the zeros expected below must come from the callback.
  MenuInputPhase = 2;
  MenuUnk4685C4 = 7;
  MenuScreenH1DialogCallback();
  // Windows 4, 15 to 35 and 66 are closed by three requests in this order, all with mode 1.
  EXPECT_THAT(events, ElementsAre("4-4:1", "15-35:1", "66-66:1"));
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuUnk4685C4, 0);
}

}  // namespace
}  // namespace lifted
