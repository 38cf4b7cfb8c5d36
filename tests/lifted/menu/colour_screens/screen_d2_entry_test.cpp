// Screen D2's entry over made-up machines and item tables: its tasks and state, the part slots it
// fills or empties, and the blocks of its windows, labels, list and dialog.
#include <vector>

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Drives MenuScreenD2Entry over three made-up machine rows and two item tables, then reads back
// what the call left in the game's globals and in the screen's work block. The fixture makes row 1
// the current machine, so rows 0 and 2 stand for the others, which follow different rules when
// parts are filled in. Each test plants item counts or old state first, calls the entry, and
// compares. An item's count lies at 64 * group + item in either table, which explains the indices
// used throughout.
constexpr i32 kQuestion = 30;  // the record with key 0 in table 3302

class ScreenD2Entry : public GameTest {
 public:
  // Parts start at -1 (empty) and halfwords at 9, so both a filled part and a reset halfword show
  // up as changes.
  ScreenD2Entry() {
    ScreenDWorkPointer = work;
    SharedScreenRecordPointer = data;
    ItemFlagTable1 = first;
    ItemFlagTable2 = second;
    data->class_file_row = 1;
    CurrentClassFileRow = data->class_file_rows[1];
    for (i32 r = 0; r < 3; ++r) {
      for (i32 g = 0; g < 15; ++g) data->class_file_rows[r][g] = -1;
      data->halfwords[r] = 9;
    }
    // Records before 30 get key 1, so a search for key 0 from the start must first match at record
    // 30.
    for (i32 n = 0; n < 160; ++n) MenuTexts3302[n]->record = n < kQuestion ? 1 : 0;
    for (i32 g = 0; g < 15; ++g) CategoryEntryCounts[g] = 64;
    // A fixed x keeps the dialog's expected numbers independent of text measuring.
    Stub(CenteredTextX, [](Ptr<char>, Ptr<F32> x) {
      *x = 200.0f;
      return 0;
    });
  }

  Ptr<i32> Parts(i32 r) { return data->class_file_rows[r]; }

  const Ptr<ScreenD2Work> work = New<ScreenD2Work>();
  const Ptr<SharedScreenRecord> data = New<SharedScreenRecord>();
  const Ptr<u8> first = New<u8>(16 * 64);
  const Ptr<u8> second = New<u8>(16 * 64);
};

// The fields are dirtied before the call, because a value that was already zero would not prove a
// reset.
TEST_F(ScreenD2Entry, ItRegistersTheTasksAndResetsTheScreen) {
  MenuLoadProgress = 5;
  ScreenD2PackReady = 1;
  work->leave_delay = 7;
  MenuScreenStates->unk01[1] = 1;
  MenuScreenD2Entry(4);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, MenuScreenD2Task.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load().pc, MenuScreenD2PostTask.pc);
  EXPECT_EQ(work->task, 0);
  EXPECT_EQ(work->leave_delay, 0);
  EXPECT_EQ(work->opened_before, 0);
  EXPECT_EQ(work->input_held, 0);
  EXPECT_EQ(MenuLoadProgress, 0);
  EXPECT_EQ(ScreenD2PackReady, 0);
  EXPECT_EQ(MenuUnk4685CC, 4);
  // The entry's argument becomes the cursor, in both places that hold it.
  EXPECT_EQ(MenuCursorTable[0], 4);
  EXPECT_EQ(MenuScreenStates->unk01[0], 1);
  // 0x50 is 0x10 + 0x40, the up and down bits. Only pad 0 gets the repeat here, while the
  // two-choice prompt sets pads 0 and 4.
  EXPECT_EQ(PadRecords[0]->repeat_mask, 0x50);
  EXPECT_EQ(PadRecords[4]->repeat_mask, 0);

  MenuScreenStates->unk01[1] = 0;  // the machine data not loaded yet
  MenuScreenD2Entry(0);
  // The first call left unk01[0] at 1, so this second one counts as a later opening.
  EXPECT_EQ(work->opened_before, 1);
  EXPECT_EQ(work->input_held, 1);
}

TEST_F(ScreenD2Entry, WithNoFreeTaskEntryTheScreenIsNotOpened) {
  // Any non-null routine marks an entry as taken; this one is not run.
  for (i32 k = 0; k < kScreenTasks; ++k) MenuSlotTables->screen_tasks[k] = Fn<void(i32)>(0x100000);
  MenuScreenD2Entry(2);
  EXPECT_EQ(MenuUnk4685CC, 0);
  EXPECT_EQ(Parts(0)[1], -1);
  EXPECT_EQ(MenuScreenStates->unk01[0], 0);
}

// Row 2 takes item 5 of group 1, and with a new first part its part 14 and its halfword go to 0.
// Row 0 already has a part, so nothing of it changes.
TEST_F(ScreenD2Entry, EmptyFirstPartsTakeAnItemFromEitherTable) {
  Parts(0)[1] = 7;       // kept, and its words with it
  first[64 + 5] = 0xFF;  // any non-zero entry counts for the other machines
  Parts(2)[1] = -1;
  MenuScreenD2Entry(0);
  EXPECT_EQ(Parts(0)[1], 7);
  EXPECT_EQ(data->halfwords[0], 9);
  EXPECT_EQ(Parts(2)[1], 5);
  EXPECT_EQ(Parts(2)[14], 0);
  EXPECT_EQ(data->halfwords[2], 0);
  // The current machine takes only an entry of 1 or more: none here.
  EXPECT_EQ(Parts(1)[1], -1);
  // The 0xFF entry gives its item without being counted down.
  EXPECT_EQ(first[64 + 5], 0xFF);

  Parts(2)[1] = -1;
  first[64 + 5] = 0;
  // With the first table empty, the item comes from the second: one unit moves over, so 3 and 0
  // become 2 and 1.
  second[64 + 9] = 3;
  MenuScreenD2Entry(0);
  EXPECT_EQ(Parts(2)[1], 9);
  EXPECT_EQ(first[64 + 9], 1);
  EXPECT_EQ(second[64 + 9], 2);
}

TEST_F(ScreenD2Entry, WithNoItemInEitherTableNoOtherGroupLosesAUnit) {
  // A failed search's -1 used as an item of group 1 would give 64 * 1 - 1 = 63, so a stray count
  // change would show in this byte.
  first[63] = 4;  // group 0's last item, just before group 1
  second[63] = 4;
  MenuScreenD2Entry(0);
  EXPECT_EQ(Parts(0)[1], -1);
  EXPECT_EQ(first[63], 4);
  EXPECT_EQ(second[63], 4);
}

TEST_F(ScreenD2Entry, TheCurrentMachineKeepsOnlyPartsThatAreLeft) {
  // Group 1 has four items for the searches of the other machines: beyond them only this scan
  // looks, and a negative entry is no unit.
  CategoryEntryCounts[1] = 4;
  // 0xFE is -2 as a signed byte, so the scan must pass item 4 and settle on item 5.
  first[64 + 4] = 0xFE;
  first[64 + 5] = 2;
  for (i32 g = 0; g < 14; ++g) Parts(1)[g] = g == 1 ? -1 : 3;
  // Odd groups have one unit of item 3 and even groups none, so the current machine must keep its
  // part 3 in the odd groups and drop to -1 in the even ones.
  for (i32 g = 2; g < 14; ++g) first[64 * g + 3] = g % 2 ? 1 : 0;
  Parts(0)[4] = 3;  // another machine's part stays
  MenuScreenD2Entry(0);
  EXPECT_EQ(Parts(1)[1], 5);
  EXPECT_EQ(Parts(1)[14], 0);
  EXPECT_EQ(data->halfwords[1], 0);
  for (i32 g = 2; g < 14; ++g) EXPECT_EQ(Parts(1)[g], g % 2 ? 3 : -1) << g;
  EXPECT_EQ(Parts(0)[4], 3);
}

TEST_F(ScreenD2Entry, TheBlocksHoldTheScreensLayout) {
  MenuScreenD2Entry(0);
  EXPECT_THAT(HostFloats(work->windows + 0, 14),
              ElementsAre(164, 24, 320, 40, 16, 16, 7, 50, 5, 125, 150, 128, -1, -1));
  // Slots run on with the window index: 13 + 0 here, 13 + 10 = 23 and 13 + 11 = 24 below.
  EXPECT_EQ(work->windows[0]->slot_request, 13);
  EXPECT_EQ(u8(work->windows[0]->extra), 0xFF);
  EXPECT_THAT(HostFloats(work->windows + 10, 4), ElementsAre(16, 344, 196, 368));
  std::vector<i32> highlights;
  // The groups fall by 5 per row from 35 and stop at 0, so the last three rows share 0.
  for (i32 j = 0; j < 10; ++j) highlights.push_back(work->windows[1 + j]->highlight_group);
  EXPECT_THAT(highlights, ElementsAre(35, 30, 25, 20, 15, 10, 5, 0, 0, 0));
  EXPECT_EQ(work->windows[10]->item_word, 9);
  EXPECT_EQ(work->windows[10]->slot_request, 23);
  EXPECT_EQ(work->windows[10]->style, 1);
  EXPECT_EQ(work->windows[10]->extra, 0);
  EXPECT_EQ(work->windows[11]->slot_request, 24);
  // Row 9's text sits 5 below its window's top edge, 344.
  EXPECT_EQ(HostFloat(work->labels[9]->y), 349.0f);
  EXPECT_EQ(HostFloat(work->labels[9]->fade_in_frames), 15.0f);
  EXPECT_EQ(work->labels[9]->slot_request, 36);
  EXPECT_EQ(work->labels[9]->text.Load().address, 0x45EB90u + 180);
  EXPECT_EQ(work->list->count, 10);
  EXPECT_THAT(HostFloats(work->dialog, 17), ElementsAre(100, 180, 540, 268, 108, 188, 532, 260, 116,
                                                        192, 200, 220, 208, 222, 248, 222, 104));
  EXPECT_EQ(work->dialog->title.Load().address, 0x4D97D0u);
  // The text is the record after the one with the key: 76 bytes each, so record 31.
  EXPECT_EQ(work->dialog->text.Load().address, 0x474954u + 76 * (kQuestion + 1));
  EXPECT_EQ(work->dialog->style, 0);
  EXPECT_EQ(work->dialog.As<u8>()[0x58], 2);
}

}  // namespace
}  // namespace lifted
