// The machine view's entry list: its windows laid out from the cursor, the cursor's moves with
// their wrap-around, and a confirm or cancel that closes the list.

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/screen_f1/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

class EntryListTest : public GameTest {
 protected:
  EntryListTest() {
    MachineViewWorkPointer = work;
    work->cursor_entry = 1;
    ItemEntryTablePointer = table;
    for (u32 i = 0; i < 0x4600; ++i) table[i] = static_cast<u8>(i / 64);  // entry k holds k
    sounds = &Stub(PlaySoundEffect);
    Stub(RequestWindowsClose);
  }
  // A list of `count` entries, 30 on.
  void List(i32 count) {
    Stub(BuildLocationEntryList, [this, count] {
      for (i32 s = 1; s <= count; ++s) {
        work->list_slots[s]->in_use = 1;
        work->list_slots[s]->entry = static_cast<u8>(29 + s);
      }
      return count + 1;
    });
    EntryListSetup();
  }
  void Press(u64 buttons) {
    MenuInputBlock[0]->all = buttons;
    EntryListUpdate();
    MenuInputBlock[0]->all = 0;
  }
  std::vector<u8> Holds() const {
    std::vector<u8> holds;
    for (i32 i = 0; i < 12; ++i) holds.push_back(work->entry_windows[i]->hold);
    return holds;
  }

  const Ptr<MachineViewWork> work = New<MachineViewWork>();
  const Ptr<u8> table = NewBytes(0x4600).As<u8>();
  const Calls<i32, i32>* sounds = nullptr;
};

TEST_F(EntryListTest, TheSetUpListsTheEntriesAndLaysTheirWindowsOutFromTheCursor) {
  List(12);
  EXPECT_EQ(i32{EntryListCount}, 12);
  EXPECT_EQ(work->first_update, 1);
  const Ptr<SubmenuWindow> first = work->entry_windows + 0;
  EXPECT_EQ(HostFloat(first->target_y), 46.0f);
  EXPECT_EQ(HostFloat(work->entry_windows[8]->target_y), 370.0f);
  EXPECT_EQ(HostFloat(first->target_x), 68.0f);
  EXPECT_EQ(first->blue_b, 45);
  EXPECT_EQ(Holds()[0], 15);
  EXPECT_EQ(Holds()[1], 20);

  // Kept across a return from the item screen: the windows above the first shown start earlier.
  work->cursor_entry = 5;
  work->cursor_row = 2;
  List(12);
  EXPECT_EQ(Holds()[2], 15);
  EXPECT_EQ(Holds()[0], 5);
  EXPECT_EQ(HostFloat(work->entry_windows[2]->target_y), 46.0f);
}

TEST_F(EntryListTest, ABusyMenuListsItsFixedEntries) {
  MenuMachineViewState = 2;
  const auto& collected = Stub(BuildLocationEntryList);
  EntryListSetup();
  EXPECT_TRUE(collected.empty());
  EXPECT_EQ(i32{EntryListCount}, 20);
  EXPECT_EQ(work->list_slots[1]->entry, 100);
  EXPECT_EQ(work->list_slots[20]->entry, 119);
  EXPECT_EQ(work->list_slots[21]->in_use, 0);
}

TEST_F(EntryListTest, AnEmptyListIsSetUpOnceAndLeavesNothingToConfirm) {
  i32 asked = 0;
  Stub(BuildLocationEntryList, [&] {
    ++asked;
    return asked < 3 ? 1 : 2;  // an endless ask would find an entry on its third try
  });
  EXPECT_EQ(EntryListSetup(), 1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(i32{EntryListCount}, 0);

  EntryListUpdate();  // the first update: no windows to place, so the rows have settled
  EXPECT_EQ(work->rows_settled, 1);
  Press(0x20000000);
  EXPECT_EQ(work->close_countdown, 0);
  EXPECT_EQ(work->go_to_item_screen, 0);
}

TEST_F(EntryListTest, TheCursorWrapsAndAJumpReopensTheShownWindows) {
  List(12);
  EntryListUpdate();
  Press(0x10);  // up from the first entry: to the last, on the last row
  EXPECT_EQ(work->cursor_entry, 12);
  EXPECT_EQ(work->cursor_row, 8);
  // Entries 4 to 12 are shown, reopened two frames apart; the others close.
  EXPECT_EQ(work->entry_windows[2]->state, kSubmenuClosing);
  EXPECT_EQ(HostFloat(work->entry_windows[3]->target_y), 46.0f);
  EXPECT_EQ(Holds()[4], 2 - 1);  // opened with 2, and one frame of it passed
  // Reopening clears the highlight, which the next frame puts back.
  EXPECT_EQ(work->entry_windows[11]->glow_phase, 0);
  EntryListUpdate();
  EXPECT_EQ(work->entry_windows[11]->glow_phase, 1);
  EXPECT_EQ(work->entry_windows[10]->glow_phase, 0);

  Press(0x40);  // down from the last: back to the first
  EXPECT_EQ(work->cursor_entry, 1);
  EXPECT_EQ(work->cursor_row, 0);
  Press(0x10 | 0x40);  // both: up wraps to 12, down wraps back
  EXPECT_EQ(work->cursor_entry, 1);
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1001, 127), FieldsAre(1001, 127), FieldsAre(1001, 127),
                                   FieldsAre(1001, 127)));
}

TEST_F(EntryListTest, AConfirmClosesTheListAndOpensTheItemScreen) {
  List(3);
  EntryListUpdate();
  Press(0x40);
  Press(0x20000000);
  EXPECT_EQ(work->item_index, 31);
  EXPECT_EQ(work->close_countdown, 1);
  EXPECT_EQ(work->entry_windows[50]->state, kSubmenuClosing);
  // Entries 62 and 63 of the table, a record of two.
  EXPECT_EQ(MachineViewSelectedBlock[0] & 0xFF, 62u);
  EXPECT_EQ(MachineViewSelectedBlock[31] & 0xFF, 63u);
  EXPECT_EQ(sounds->back(), std::make_tuple(1002, 127));

  i32 result = 0;
  i32 calls = 0;
  while (result != 2 && calls < 40) {
    result = EntryListUpdate();
    ++calls;
  }
  EXPECT_EQ(result, 2);
  EXPECT_EQ(calls, 15);
  EXPECT_EQ(work->go_to_item_screen, 0);
}

TEST_F(EntryListTest, ACancelCountsOnlyAfterTheFirstFramesAndLeavesTheView) {
  List(3);
  work->frame_count = 15;
  Press(0x40000000);
  EXPECT_EQ(work->close_countdown, 0);
  work->frame_count = 16;
  Press(0x40000000);
  EXPECT_EQ(work->close_countdown, 1);
  for (i32 i = 0; i < 15; ++i) EntryListUpdate();
  EXPECT_EQ(work->leave_flag, 1);
}

TEST_F(EntryListTest, AHandedInItemSkipsTheList) {
  work->skip_entry_list = 1;
  MenuWordOfPlayer0 = 0x105;
  EXPECT_EQ(EntryListSetup(), 1);
  EXPECT_EQ(EntryListUpdate(), 2);
  EXPECT_EQ(work->item_index, 5);
  EXPECT_EQ(MachineViewSelectedBlock[15] & 0xFF, 10u);
  EXPECT_EQ(EntryListWindowStep(), 0);
}

TEST_F(EntryListTest, TheLoadStepAndTheTwoMenuWindows) {
  const auto& loads = Stub(LoadDiscFile);
  EXPECT_EQ(EntryListLoadStep(), 0);
  work->load_entry_table = 1;
  EXPECT_EQ(EntryListLoadStep(), 1);
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_EQ(std::get<0>(loads[0]), 2000);

  const auto& windows = Stub(CreateMenuWindow);
  MenuWindowParamArea = Ptr<MenuWindowParams>(0x300000);
  for (const i32 frame : {4, 5, 6, 11}) {
    work->window_step_frames = frame;
    EntryListWindowStep();
  }
  EXPECT_THAT(windows, ElementsAre(FieldsAre(Ptr<MenuWindowParams>(0x300000)),
                                   FieldsAre(Ptr<MenuWindowParams>(0x300050))));
}

}  // namespace
}  // namespace lifted
