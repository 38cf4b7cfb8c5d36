// The entry of screen Q's item page: its reset, the group it lists and the items it counts, and
// the blocks of its windows, rows, sprites, labels and dialogs.
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs the real page entry against a stubbed menu system and checks the blocks it leaves in the
// work record. The fixture points the screen's work pointer at a guest buffer, keeps
// MenuScreenQItemEntry and MemoryFill real, and gives the text and task lookups fixed answers, so
// that expected slots, addresses and coordinates can be worked out by hand. A test marks items in
// the three flag tables with Set, calls the entry with a group and a filter, and reads the record
// back. The flags must be set before the call, because the entry counts the items and lays out the
// blocks from them.
class ItemEntry : public GameTest {
 public:
  ItemEntry() {
    ScreenQItemWorkPtr = work;
    StubAllBut(MenuScreenQItemEntry, MemoryFill);
    Stub(FindFreeScreenTask, [] { return 9; });
    Stub(FindTable3303Record, [](i64) { return 30; });
    // Key 20 answers record 100 and any other key 10, so a text address shows which section was
    // searched: the title of group 4 is expected at record 100 + 4 = 104.
    Stub(FindTable3300Record, [](i64 key) { return key == 20 ? 100 : 10; });
    Stub(FindTable3302Record, [](i64) { return 40; });
    Stub(CenteredTextX, [](Ptr<char>, Ptr<F32> x) {
      *x = GuestFloat(250);
      return 0;
    });
    images = &Stub(SendMenuImageToGs);
    ItemFlagTable0 = NewBytes(16 * 64).As<u8>();
    ItemFlagTable1 = NewBytes(16 * 64).As<u8>();
    ItemFlagTable2 = NewBytes(16 * 64).As<u8>();
    SharedScreenRecordPointer = New<PlayerDataRecord>();
  }

  // A table holds 64 flags for each group, so item 5 of group 12 is byte 64 * 12 + 5 = 773. Flags
  // are added and none is cleared, so several calls in one test build up.
  void Set(Ptr<u8> table, i32 group, std::initializer_list<i32> items) {
    for (const i32 i : items) table[64 * group + i] = 1;
  }

  Ptr<ScreenQItemWork> work = NewBytes(0xD3540).As<ScreenQItemWork>();
  const Calls<Ptr<void>>* images = nullptr;
};

TEST_F(ItemEntry, TheEntryRegistersThePageResetsItsRecordAndKeepsTheListsSelection) {
  const auto& repeats = Stub(PadSetRepeat);
  // Filling the first 0x500 bytes with ones makes the later zeros meaningful: the word at 0x4FC,
  // the last one filled, reads 0 after the entry because the reset reached it.
  for (i32 k = 0; k < 0x500; k += 4) work.As<u32>()[k / 4] = 0xFFFFFFFF;
  work->closing = 1;
  MenuCursorTable[0] = 7;
  MenuCursorTable[1] = 9;
  SharedScreenRecordPointer.Load()->class_file_row = 2;
  MenuScreenQItemEntry(3, 0x1234);
  EXPECT_EQ(MenuSlotTables->screen_tasks[9].Load().pc, 0x262038u);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[9].Load().pc, 0x264CC0u);
  EXPECT_EQ(work->task, 9);
  // The filter is kept as a byte: 0x1234 leaves 0x34.
  EXPECT_EQ(work->filter, 0x34);
  EXPECT_EQ(work->list_selection[0], 7);
  EXPECT_EQ(work->list_selection[1], 9);
  // The cursor's 7 is saved in list_selection before it is cleared. In the other order the list
  // page's selection would be lost.
  EXPECT_EQ(MenuCursorTable[0], 0);
  EXPECT_EQ(work.As<u32>()[0x4FC / 4], 0u);
  EXPECT_EQ(work->closing, 0);
  EXPECT_EQ(work->bottom_row, 11);
  EXPECT_EQ(work->places[0], GuestFloat(304));
  EXPECT_THAT(repeats,
              ElementsAre(FieldsAre(0, 0, 0x10u, 20u, 10u), FieldsAre(0, 0, 0x40u, 20u, 10u)));
  EXPECT_THAT(
      *images,
      ElementsAre(FieldsAre(Ptr<void>(SharedScreenRecordPointer.Load().address + 0x8FF0 + 1536))));
}

// With every screen task taken the game stored in front of both tables.
TEST_F(ItemEntry, WithNoFreeScreenTaskThePageIsNotOpened) {
  Stub(FindFreeScreenTask, [] { return -1; });
  work->task = 4;
  MenuScreenQItemEntry(0, 0);
  EXPECT_EQ(work->task, 4);
  EXPECT_TRUE(images->empty());
}

// Requested groups from 11 up are listed one higher, so 11 lists 12 and 14 lists 15, and the flags
// are therefore set in the listed group. A group with nothing to list gives a count of 0 and a
// first item of 64, one past the last flag.
TEST_F(ItemEntry, TheGroupSkipsElevenAndTheFilterChoosesTheTablesThatCount) {
  struct Case {
    i32 requested, filter, listed, count, first;
  };
  Set(ItemFlagTable0, 10, {3, 4});   // The third table.
  Set(ItemFlagTable2, 12, {5, 40});  // The second.
  Set(ItemFlagTable1, 15, {0, 1});   // The first.
  Set(ItemFlagTable2, 15, {1, 2});   // Counted once where both are set.
  const Case cases[] = {{10, 0, 10, 2, 3},
                        {10, 1, 10, 0, 64},
                        {11, 1, 12, 2, 5},
                        {11, 0, 12, 0, 64},
                        {14, 2, 15, 3, 0}};
  for (const Case& c : cases) {
    MenuScreenQItemEntry(c.requested, c.filter);
    EXPECT_EQ(work->requested_group, c.requested);
    EXPECT_EQ(work->category, c.listed);
    EXPECT_EQ(work->load_group, c.listed);
    EXPECT_EQ(work->item_count, c.count) << c.requested << " " << c.filter;
    EXPECT_EQ(SelectedItemIndex, c.first) << c.requested << " " << c.filter;
  }
  for (i32 i = 0; i < 20; ++i) ItemFlagTable0.Load()[64 * 2 + i] = 1;
  MenuScreenQItemEntry(2, 0);
  EXPECT_EQ(work->item_count, 20);
  EXPECT_EQ(work->visible_count, 12);
}

// With n = 2 items, block 0 is the base window, blocks 1 and 2 are the item rows at 52 and 80, and
// the fixed windows start at block n + 1. From block 1 on, the expected slot is the block's index
// plus 15, so block 8 asks for slot 23.
TEST_F(ItemEntry, TheWindowsFollowTheItemsAndTheTwentyRowsFollowTheWindows) {
  Set(ItemFlagTable0, 1, {0, 8});
  MenuScreenQItemEntry(1, 0);
  EXPECT_EQ(work->windows[0]->right, GuestFloat(392));
  EXPECT_EQ(work->windows[2]->top, GuestFloat(80));
  EXPECT_EQ(work->windows[2]->item_word, 1);
  EXPECT_EQ(work->windows[2]->slot_request, 17);
  EXPECT_EQ(work->windows[3]->slot_request, 18);  // The first fixed window: n + 16.
  EXPECT_EQ(work->windows[6]->colour[1], GuestFloat(59));
  EXPECT_EQ(work->windows[6]->top_row_offset, GuestFloat(1));
  EXPECT_EQ(work->windows[8]->slot_request, 23);
  struct Row {
    i32 r;
    double top, green, band_top, band_bottom;
  };
  // Row r starts at 56 + 16 * r, so row 19 starts at 360. Odd rows get the darker green, and the
  // two end rows get their own band offsets on the outer side.
  for (const Row& row : {Row{0, 56, 99, 0, -1}, Row{1, 72, 77, 1, -1}, Row{19, 360, 77, 1, 0}}) {
    const Ptr<MenuWindowParams> block = work->windows + (2 + row.r + 7);
    EXPECT_EQ(block->top, GuestFloat(row.top)) << row.r;
    EXPECT_EQ(block->bottom, GuestFloat(row.top + 16));
    EXPECT_EQ(block->colour[1], GuestFloat(row.green));
    EXPECT_EQ(block->top_row_offset, GuestFloat(row.band_top));
    EXPECT_EQ(block->bottom_row_offset, GuestFloat(row.band_bottom));
    EXPECT_EQ(block->slot_request, 2 + row.r + 22);
    EXPECT_EQ(block->style, 2);
  }
  EXPECT_EQ(work->cursors[3]->slot_request, 207);
  EXPECT_EQ(work->cursors[3]->cursor_kind, 1);
  EXPECT_EQ(work->sprites[2]->x0, GuestFloat(20));
  EXPECT_EQ(work->list->slot_request, 208);
}

// Labels of present items are packed without gaps: items 2, 5 and 9 take labels 0 to 2, 28 apart,
// and their texts are records 30 + item of 32 bytes. The title follows at label n = 3.
TEST_F(ItemEntry, EachPresentItemGetsALabelWithItsTextThenTheTitleAndTheFixedLabels) {
  Set(ItemFlagTable0, 4, {2, 5, 9});
  MenuScreenQItemEntry(4, 0);
  const double ys[] = {57, 85, 113};
  const i32 items[] = {2, 5, 9};
  for (i32 k = 0; k < 3; ++k) {
    EXPECT_EQ(work->labels[k]->y, GuestFloat(ys[k]));
    EXPECT_EQ(work->labels[k]->slot_request, 130 + k);
    EXPECT_EQ(work->labels[k]->text.Load().address, 0x4778D4u + 32 * (30 + items[k]));
  }
  EXPECT_EQ(work->labels[3]->x, GuestFloat(272));
  EXPECT_EQ(work->labels[3]->slot_request, 133);
  EXPECT_EQ(work->labels[3]->text.Load().address, 0x46F154u + 44 * 104);
  EXPECT_EQ(work->labels[5]->text.Load().address, work->labels[6]->text.Load().address);
  EXPECT_EQ(work->labels[6]->slot_request, 219);
  EXPECT_EQ(work->question_dialog->text_x, GuestFloat(250));
  EXPECT_EQ(work->message_dialog->text_x, GuestFloat(250));
  EXPECT_EQ(work->question_dialog->unk44, 2u);
  EXPECT_EQ(work->question_dialog->text.Load().address, 0x474954u + 76 * 40);
  EXPECT_EQ(work->message_dialog->text.Load().address, 0u);
  EXPECT_EQ(work->message_dialog->outer[1], GuestFloat(180));
  // Any filter but 0 and 1 lists the first n items whatever the tables hold.
  Set(ItemFlagTable1, 4, {60, 61});
  // Items 60 and 61 make the count 2, yet the rows show items 0 and 1, so label 1 points at record
  // 30 + 1 = 31.
  MenuScreenQItemEntry(4, 2);
  EXPECT_EQ(work->labels[1]->text.Load().address, 0x4778D4u + 32 * 31);
}

}  // namespace
}  // namespace lifted
