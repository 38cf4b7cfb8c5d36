// Screen P's entry over a made-up list: the task tables, the record's starting state and the blocks
// of the widgets that the frame routine builds.
#include "lifted/menu/item_details/entries.h"
#include "screen_p.h"

namespace lifted::screen_p_test {
namespace {

// List 11 is never shown itself: a0 = 11 shows list 12, whose entries stand at positions 3, 7, 20.
TEST_F(ItemDetails, TheEntryRegistersTheScreenAndFillsItsBlocksForTheEntriesPresent) {
  const auto& repeats = Stub(PadSetRepeat);
  Entries(12, {3, 20});
  Marked(12, 7);
  MenuCursorTable[0] = 5;
  MenuCursorTable[1] = 2;
  MenuTexts3303[40]->record = 11;
  MenuTexts3300[9]->record = 20;
  MenuTexts3302[30]->record = 3;
  PlantString(MenuTexts3302[31]->text, "AB");
  MenuSlotTables->screen_tasks[0] = MenuSlotRoutine(0x250000);
  ExitSelector = 2;
  PlantFloats(&GarageTopWindowLeft[2], {72.0});
  Open(11, 0x1FF);

  EXPECT_EQ(MenuSlotTables->screen_tasks[1].Load().pc, ScreenPFrame.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[1].Load().pc, MenuScreenPPost.pc);
  EXPECT_EQ(work->task_index, 1);
  EXPECT_EQ(work->list_index, 12);
  EXPECT_EQ(work->entry_argument, 11);
  EXPECT_EQ(work->return_argument, -1);
  EXPECT_EQ(work->entry_count, 3);
  EXPECT_EQ(work->visible_rows, 3);
  EXPECT_EQ(work->bottom_row, 11);
  EXPECT_EQ(work->saved_list_cursor, 5);
  EXPECT_EQ(work->saved_list_cursor_row, 2);
  EXPECT_EQ(MenuCursorTable[0], 0);
  EXPECT_EQ(SelectedItemIndex, 3);  // the first position present, not 0
  EXPECT_EQ(LoadListIndex, 12);
  EXPECT_EQ(work->recolour_ids[31], -1);

  // Title, three rows of two windows, bar, header and three panel windows: slots 15 + block.
  EXPECT_EQ(HostFloat(work->window_blocks[0]->left), 72.0f);
  EXPECT_EQ(work->window_blocks[0]->style, 0);
  const Ptr<ScreenPWindowBlock> third_row = work->window_blocks + 3;
  EXPECT_THAT(HostFloats(third_row.As<void>(), 4), ElementsAre(16.0f, 108.0f, 196.0f, 132.0f));
  EXPECT_EQ(third_row->item_word, 2);
  EXPECT_EQ(third_row->highlight_group, 0);
  EXPECT_EQ(third_row->cursor_entry, 0);
  EXPECT_EQ(third_row->slot_request, 18);
  const Ptr<ScreenPWindowBlock> mark = work->window_blocks + 5;  // N + 2
  EXPECT_EQ(HostFloat(mark->left_cap_width), 5.0f);
  EXPECT_EQ(mark->slot_request, 20);
  EXPECT_EQ(mark->highlight_group, -1);
  EXPECT_EQ((work->window_blocks + 4)->style, 2);                   // the bar, N + 1
  const Ptr<ScreenPWindowBlock> middle = work->window_blocks + 10;  // 2N + 4
  EXPECT_EQ(middle->slot_request, 25);
  EXPECT_EQ(HostFloat(middle->colour[1]), 59.0f);
  EXPECT_EQ(HostFloat(middle->top_row_offset), 1.0f);
  EXPECT_EQ(HostFloat(middle->bottom_row_offset), -1.0f);
  EXPECT_EQ((work->window_blocks + 8)->top_row_offset.Load().bits, 0u);  // +0.0, not -0.0
  EXPECT_EQ(work->large_list_block->count, 3u);
  EXPECT_EQ(work->list_block->count, 12);
  EXPECT_EQ(work->cursor_blocks[1]->cursor_kind, 1);
  EXPECT_EQ(work->sprite_blocks[1]->u0, 16);

  // Captions: record r + position of table 3303 (r = 40), the header 3300 record 9 + 11.
  EXPECT_EQ(work->label_blocks[0]->text.Load(), MenuTexts3303[43]->text.As<u8>());
  EXPECT_EQ(work->label_blocks[1]->text.Load(), MenuTexts3303[47]->text.As<u8>());
  EXPECT_EQ(work->label_blocks[2]->text.Load(), MenuTexts3303[60]->text.As<u8>());
  EXPECT_EQ(HostFloat(work->label_blocks[2]->y), 113.0f);
  EXPECT_EQ(work->label_blocks[3]->text.Load(), MenuTexts3300[20]->text.As<u8>());
  EXPECT_EQ(work->label_blocks[3]->slot_request, 148);

  // The refusal: three lines from table 3302 record 31, the first centred (2 x 12 wide).
  const Ptr<LongChoiceDialogArgs> dialog = work->choice_dialog_block;
  EXPECT_EQ(HostFloat(dialog->text_x), 308.0f);
  EXPECT_EQ(dialog->texts[2].Load(), MenuTexts3302[33]->text);
  EXPECT_EQ(dialog->input_phase, 2);
  EXPECT_EQ(HostFloat(dialog->outer->bottom), 300.0f);
  EXPECT_THAT(repeats,
              ElementsAre(FieldsAre(0, 0, 0x10u, 20u, 10u), FieldsAre(0, 0, 0x40u, 20u, 10u)));
}

// The fixed layout has blocks for 47 entries: a list of 64 shows its first 47, and the spare
// windows' and labels' blocks stay as they were.
TEST_F(ItemDetails, ALongerListIsBoundedToTheBlocksOfTheLayout) {
  for (i32 p = 0; p < 64; ++p) Entries(kList, {p});
  work->popup_window_blocks[0]->left = 1.0f;
  work->popup_label_blocks[0]->x = 1.0f;
  Open(kList);
  EXPECT_EQ(work->entry_count, 47);
  EXPECT_EQ(work->visible_rows, 12);
  EXPECT_EQ((work->window_blocks + 99)->slot_request, 114);  // the last panel window, 2N + 5
  EXPECT_EQ(HostFloat(work->popup_window_blocks[0]->left), 1.0f);
  EXPECT_EQ(HostFloat(work->popup_label_blocks[0]->x), 1.0f);
  EXPECT_EQ(work->label_blocks[47]->slot_request, 192);  // the header caption
}

// With all ten screen tasks taken nothing is registered, not one word before the tables either.
TEST_F(ItemDetails, WithEveryScreenTaskTakenTheScreenDoesNotOpen) {
  for (i32 k = 0; k < 10; ++k) MenuSlotTables->screen_tasks[k] = MenuSlotRoutine(0x250000 + k);
  const Ptr<u32> before_tasks = (&MenuSlotTables->screen_tasks[0]).As<u32>() + (-1);
  const Ptr<u32> before_posts = (&MenuSlotTables->screen_post_tasks[0]).As<u32>() + (-1);
  Open(kList);
  EXPECT_EQ(before_tasks[0].Load(), 0u);
  EXPECT_EQ(before_posts[0].Load(), 0u);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load().pc, 0u);
  EXPECT_EQ(work->entry_count, 0);
  EXPECT_EQ(work->task_index, 0);
}

}  // namespace
}  // namespace lifted::screen_p_test
