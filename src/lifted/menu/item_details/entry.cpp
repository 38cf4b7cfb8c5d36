// Screen P's entry: it registers the screen, resets its record and its loader, and fills the
// blocks of every widget that the frame routine builds row by row.
#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/item_details/entries.h"
#include "lifted/menu/item_details/records.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"

namespace lifted {
namespace {

// Window blocks run from 0 to 2n + 5, n being the entry count, so 47 entries take slots 15 to 114,
// below the first label slot. The n + 1 labels then end at 192, below the list slots.
constexpr i32 kFirstWindowSlot = 15;
constexpr i32 kFirstLabelSlot = 145;
constexpr i32 kListSlot = 210, kLargeListSlot = 211;
constexpr i32 kSpriteSlots[2] = {212, 213};
constexpr i32 kCursorSlots[2] = {410, 411};
constexpr i32 kFirstSkippedList = 11;  // List 11 is shown only beside list 10.
constexpr i32 kHeaderKey = 20;         // Of table 3300.
constexpr i32 kRefusalKey = 3;         // Of table 3302.
// The starting bottom_row of 11 and the frame routine's test for 13 or more entries both rest on
// this number, so the three change together.
constexpr i32 kShownRows = 12;
constexpr BlockColour kPanelMiddle{2.0f, 59.0f, 69.0f};
constexpr F32 kCaptionGrey = 210.0f;

Ptr<ScreenPWork> Work() { return ScreenPWorkPointer; }
Ptr<ScreenPWindowBlock> Window(i32 k) { return Work()->window_blocks + k; }

// A window of the screen: the slot is 15 + its block, and it takes part in no highlighting.
// A banded window hands its style the values 1 and -1.
void FillPlain(i32 k, F32 left, F32 top, F32 right, F32 bottom, BlockColour colour, bool banded,
               i8 style) {
  const F32 band_top = banded ? F32(1.0f) : F32(0.0f);
  const F32 band_bottom = banded ? F32(-1.0f) : F32(0.0f);
  FillWindowBlock(Window(k), {left, top, right, bottom, colour, band_top, band_bottom, -1, -1,
                              kFirstWindowSlot + k, -1, style});
}

// Entry t gets block 1 + t for its row and block n + 2 + t for its mark; block n + 1 between the
// two runs is the bar at the foot. The whole list is filled, though the layout build creates at
// most the first twelve pairs.
void FillRows(i32 n) {
  F32 y = 52.0f;
  for (i32 t = 0; t < n; ++t) {
    LoopHead();
    // The left column lights up while the cursor is on its entry.
    FillWindowBlock(Window(1 + t), {16.0f, y, 196.0f, y + 24.0f, kWindowTeal, 0.0f, 0.0f, t, 0,
                                    kFirstWindowSlot + 1 + t, 0, 1});
    // The frame routine recolours a mark by the id entry count + 0x11 + row, which must equal this
    // slot: with 20 entries, row 3 is 40 by either sum.
    FillPlain(n + 2 + t, 200.0f, y, 224.0f, y + 24.0f, kWindowTeal, false, 1);
    Window(n + 2 + t)->left_cap_width = 5.0f;
    Window(n + 2 + t)->right_cap_width = 5.0f;
    // Rows are 24 high with 4 between them, so the twelfth spans 360 to 384 and clears the bar at
    // 392.
    y = y + 28.0f;
  }
}

// The rectangle is the first row's window grown by 4 on each side, 52 to 76 becoming 48 to 80, and
// the step is the row pitch of FillRows; a change to one needs the other.
void FillList(Ptr<MenuListParams> list, F32 left, F32 right, i32 count, i32 slot) {
  list->left = left;
  list->top = 48.0f;
  list->right = right;
  list->bottom = 80.0f;
  list->step = 28.0f;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = count;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = slot;
  list->group = 1;
  list->layout = 1;
}

// For n = 20 these are blocks 21 and 42 to 45. BuildFirstRow and BuildLayout create them by the
// same sums.
void FillFixedBlocks(i32 n) {
  FillPlain(n + 1, 16.0f, 392.0f, 624.0f, 424.0f, kWindowTeal, false, 2);
  FillPlain(2 * n + 2, 264.0f, 52.0f, 444.0f, 76.0f, kWindowTeal, false, 1);
  FillPlain(2 * n + 3, 288.0f, 84.0f, 552.0f, 108.0f, kWindowDeepTeal, false, 2);
  FillPlain(2 * n + 4, 288.0f, 108.0f, 552.0f, 272.0f, kPanelMiddle, true, 2);
  FillPlain(2 * n + 5, 288.0f, 272.0f, 552.0f, 376.0f, kWindowDeepTeal, true, 2);

  FillList(Work()->list_block, 12.0f, 200.0f, kShownRows, kListSlot);
  // The large list reads the same layout.
  FillList(Work()->large_list_block.As<MenuListParams>(), 196.0f, 228.0f, n, kLargeListSlot);

  const BlockColour marked{255.0f, 134.0f, 45.0f};
  const BlockColour arrow{255.0f, 160.0f, 128.0f};
  // Filled for any list, but created by the frame routine only from 13 entries on. Sprite and
  // cursor share a centre, (236, 68) above and (236, 368) below.
  FillSpriteBlock(Work()->sprite_blocks, {228.0f, 60.0f, 244.0f, 76.0f, marked, 0x44, 0, 144, 16,
                                          160, 1, kSpriteSlots[0]});
  FillSpriteBlock(Work()->sprite_blocks + 1, {228.0f, 360.0f, 244.0f, 376.0f, marked, 0x44, 16, 144,
                                              32, 160, 1, kSpriteSlots[1]});
  FillSpriteBlock(Work()->cursor_blocks,
                  {224.0f, 56.0f, 248.0f, 80.0f, arrow, 0x48, 0, 176, 24, 200, 3, kCursorSlots[0]});
  (Work()->cursor_blocks)->cursor_kind = 0;
  FillSpriteBlock(Work()->cursor_blocks + 1, {224.0f, 356.0f, 248.0f, 380.0f, arrow, 0x48, 24, 176,
                                              48, 200, 3, kCursorSlots[1]});
  (Work()->cursor_blocks + 1)->cursor_kind = 1;
}

void FillLabel(Ptr<ScreenPLabelBlock> label, F32 x, F32 y, i32 slot, Ptr<char> text) {
  label->red = kCaptionGrey;
  label->green = kCaptionGrey;
  label->blue = kCaptionGrey;
  label->x = x;
  label->y = y;
  label->fade_in_frames = 10.0f;
  label->slot_request = slot;
  label->text = text.As<u8>();
  label->font = 1;
}

// Row n's caption is the 3303 record at the position of entry n, empty positions passed over.
void FillCaptions(i32 list, i32 n) {
  // The texts go by the list number as passed in, while the presence test below goes by
  // list_index, which is one higher from 11 on.
  const i32 r = FindTable3303Record(list);
  F32 y = 57.0f;
  i32 shown = 0;
  // With entries at positions 0, 2 and 5, the third label is block 2 at y 113 with the text of
  // record r + 5. The bound on shown keeps block n free for the header when a list is cut at 47.
  for (i32 i = 0; i < kScreenPPositions && shown < n; ++i) {
    LoopHead();
    if (!PositionPresent(Work()->list_index, i)) continue;
    FillLabel(Work()->label_blocks + shown, 24.0f, y, kFirstLabelSlot + shown,
              MenuTexts3303[r + i]->text);
    ++shown;
    y = y + 28.0f;
  }
  const i32 s = FindTable3300Record(kHeaderKey);
  FillLabel(Work()->label_blocks + n, 272.0f, 57.0f, kFirstLabelSlot + n,
            MenuTexts3300[s + list]->text);
}

// Filled once here; ToggleEntry opens it when a marked entry is still named in the shared record's
// class_file_rows.
void FillRefusalDialog() {
  const i32 d = FindTable3302Record(kRefusalKey);
  Local<F32> x;
  // Only the dialog's first line is measured, and its x becomes the single text_x.
  CenteredTextX(MenuTexts3302[d + 1]->text, x);
  const Ptr<LongChoiceDialogArgs> dialog = Work()->choice_dialog_block;
  dialog->outer->left = 100.0f;
  dialog->outer->top = 148.0f;
  dialog->outer->right = 540.0f;
  dialog->outer->bottom = 300.0f;
  dialog->inner->left = 108.0f;
  dialog->inner->top = 156.0f;
  dialog->inner->right = 532.0f;
  dialog->inner->bottom = 292.0f;
  dialog->title_x = 116.0f;
  dialog->title_y = 160.0f;
  dialog->text_x = *x;
  dialog->text_y = 188.0f;
  dialog->first_choice_left = 0.0f;
  dialog->first_choice_top = 0.0f;
  dialog->second_choice_left = 0.0f;
  dialog->second_choice_top = 0.0f;
  dialog->choice_height = 104.0f;
  dialog->style_word = 0;
  dialog->unk48 = 100;
  for (i32 line = 0; line < LongChoiceDialogArgs::kTexts; ++line) {
    dialog->texts[line] = MenuTexts3302[d + 1 + line]->text;
  }
  dialog->input_phase = 2;
  dialog->orange = 0;
}

}  // namespace

// With all ten screen tasks taken the game registered one word before each table; the screen then
// does not open and nothing outside the tables is written.
void ScreenPEntry::Body(i32 list, i32 return_argument) {
  const i32 k = FindFreeScreenTask();
  if (!RegisterScreenTasks(k, ScreenPFrame.pc, MenuScreenPPost.pc)) return;
  Work()->task_index = k;
  // The build compares this count with 3r + 5, so row 0 comes at count 5. It stands still while
  // the files load.
  Work()->frame_count = 0;
  Work()->leave_frames = 0;
  Work()->slide_frames = 0;
  Work()->cursor_entry = 0;
  // While this is 0 the frame routine runs the loading phases and the layout build; the cancel
  // sets it and both are skipped.
  Work()->leaving = 0;
  Work()->build_done = 0;
  Work()->scroll_active = 0;
  Work()->scroll_step = 0;
  Work()->top_row = 0;
  Work()->bottom_row = 11;
  Work()->return_argument = static_cast<i8>(return_argument);
  Work()->finished = 0;
  // Saved before the zeroing below, because CountDownLeave writes both words back when the screen
  // ends.
  Work()->saved_list_cursor = MenuCursorTable[0].Load();
  Work()->saved_list_cursor_row = MenuCursorTable[1].Load();
  MenuCursorTable[0] = 0;
  MenuCursorTable[1] = 0;
  LoadIssued = 0;
  MenuScreenStep = 0;
  LoadSlot = 0;
  LoadListIndex = 0;

  Work()->list_index = list;
  Work()->entry_argument = list;
  for (i32 i = 0; i < kScreenPRecolourIds; ++i) Work()->recolour_ids[i] = -1;
  // Argument 10 stays 10 and 11 becomes 12. This precedes the count and the first position, which
  // read list_index.
  if (Work()->list_index >= kFirstSkippedList) Work()->list_index = Work()->list_index + 1;
  // Clears from the very start of the work record, so a field moved into that range would lose the
  // value set above.
  MemoryFill(Work().As<void>(), 0, static_cast<u32>(kScreenPPositions * ScreenPRowCoord::kSize));
  for (i32 i = 0; i < kScreenPPopupWindows; ++i) Work()->popup_window_blocks[i]->in_use = 0;
  for (i32 j = 0; j < kScreenPPopupLabels; ++j) Work()->popup_label_blocks[j]->in_use = 0;

  Work()->entry_count = static_cast<i16>(CountShownEntries(Work()->list_index));
  const i16 count = Work()->entry_count;
  // The last build step, r = visible_rows + 1, comes at count 44 for twelve rows, the count from
  // which input may open; shorter lists finish earlier and wait for it.
  Work()->visible_rows = count >= kShownRows + 1 ? static_cast<i16>(kShownRows) : count;

  MenuCursorTable[0] = 0;
  MenuCursorTable[1] = 0;
  BrowseLock = 0;
  SelectedItemIndex = 0;
  ModelSetUpStage = 0;
  // A position, not a row: if the first entry is at position 3, this is 3 while the cursor row is
  // 0. An empty list gives 64, and the frame routine then takes no entry action.
  SelectedItemIndex = FirstPresentPosition(Work()->list_index);

  const i32 n = Work()->entry_count;
  FillPlain(0, GarageTopWindowLeft[ExitSelector], 24.0f, 464.0f, 40.0f, kWindowTeal, false, 0);
  FillRows(n);
  FillFixedBlocks(n);
  FillCaptions(list, n);
  FillRefusalDialog();

  PadSetRepeat(0, 0, kMenuUp, 20, 10);
  PadSetRepeat(0, 0, kMenuDown, 20, 10);
  LoadListIndex = Work()->list_index.Load();
}

}  // namespace lifted
