// The item screen's entry: it registers the screen's two tasks, counts the items on offer and lays
// out every parameter block the frame task later creates its widgets from: the title, a row and a
// mark box per item, the fixed panels, a cell per unit of capacity, the scroll sprites and cursors,
// the two lists, the labels and the capacity dialog. It creates nothing itself.
#include <algorithm>

#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

GLOBAL(0x4D8D90, ScreenNCountTextY, F32);
GLOBAL(0x4D9A38, ScreenNCountFormat, char[]);
GLOBAL(0x4D9A40, ScreenNCapacityDialogStyle, char[]);
// The capacity count is printed here, measured from here, and the same buffer is then handed to
// label 2 as its text.
GLOBAL(0x1D09420, ScreenNFormatBuffer, char[]);

namespace {

// Picks one stretch of the flag table: group 14 with 64 flags per group starts at flag 896.
constexpr i32 kItemGroup = 14;
constexpr i32 kItemsPerGroup = 64;
constexpr i32 kMaxVisibleRows = 12;
constexpr i32 kFirstWindowSlot = 15;                             // Block k asks for slot k + 15.
// An exclusive bound on entry labels, since labels 0 to 2 hold the title, the panel's text and the
// count.
constexpr i32 kLastEntryLabel = ScreenNWorkRecord::kLabels - 3;  // Labels 3.. take the entries.
constexpr i64 kTitleTextKey = 18;                                // Of table 3300.
constexpr i64 kEntryTextKey = 13;                                // Of table 3303.
constexpr i64 kCapacityTextKey = 0;                              // Of table 3302.
constexpr u32 kRepeatDelay = 20;
constexpr u32 kRepeatInterval = 10;

Ptr<ScreenNWorkRecord> Work() { return ScreenNWorkRecordPtr; }
Ptr<u8> ItemFlags() { return ItemFlagTable1.Load() + kItemsPerGroup * kItemGroup; }
// Valid only once CountItems has run. The window layout derives its block numbers from this value,
// so it must not change between the layout steps.
i32 EntryCount() { return Work()->entry_count; }

// What differs between the window blocks; the rest is alike in all of them.
struct WindowLayout {
  F32 left, top, right, bottom;
  F32 caps;
  F32 red, green, blue;
  F32 top_band, bottom_band;
  i32 item, highlight, cursor;
  i8 style;
};

// The table holds 75 blocks; a block past it would land on the labels, and is left out.
void FillWindow(i32 k, const WindowLayout& l) {
  if (k < 0 || k >= ScreenNWorkRecord::kWindows) return;
  const Ptr<MenuWindowParams> block = Work()->window_params + k;
  block->left = l.left;
  block->top = l.top;
  block->right = l.right;
  block->bottom = l.bottom;
  block->left_cap_width = l.caps;
  block->right_cap_width = l.caps;
  block->opening_frames = 5.0f;
  block->opening_factor = 50.0f;
  block->colour[0] = l.red;
  block->colour[1] = l.green;
  block->colour[2] = l.blue;
  block->alpha = 128.0f;
  block->top_row_offset = l.top_band;
  block->bottom_row_offset = l.bottom_band;
  block->item_word = l.item;
  block->highlight_group = l.highlight;
  // The slot follows from the block number alone, so moving a window to another block also moves
  // its slot: block 0 asks for 15, block 74 for 89, still below the labels' first slot, 100.
  block->slot_request = k + kFirstWindowSlot;
  block->texture = 1;
  block->cursor_entry = l.cursor;
  block->style = l.style;
  block->extra = 0xFF;
}

// Gives the common look, with no row offsets and -1 for item, highlight and cursor; callers then
// overwrite the few fields in which their window differs.
WindowLayout Plain(F32 left, F32 top, F32 right, F32 bottom, i8 style) {
  return {left, top, right, bottom, 16.0f, 5.0f, 125.0f, 150.0f, 0.0f, 0.0f, -1, -1, -1, style};
}

// Runs before the other steps because it only resets: the counts and the selected item are filled
// in afterwards by CountItems and ResetSelection. The opener is kept as the screen to return to.
void ClearStateFields(i32 task, i32 opener) {
  Work()->unk1F56 = 0;
  Work()->task_index = task;
  Work()->frame_count = 0;
  Work()->exit_requested = 0;
  Work()->unk1F48 = 1;
  Work()->list_built = 0;
  Work()->unk1F59 = 0;
  Work()->selection_moved = 0;
  Work()->return_screen = opener;
  Work()->exit_delay = 0;
  Work()->selected_entry = 0;
  Work()->slide_frame = 0;
  // This and the step word are globals outside the work record, so values left by an earlier
  // screen would otherwise carry over.
  ListFileLoadIssued = 0;
  MenuScreenStep = 0;
  for (i32 k = 0; k < ScreenNWorkRecord::kSlideWindowSlots; ++k) {
    LoopHead();
    *Work()->SlideWindowSlotBusy(k) = 0;
  }
  for (i32 s = 0; s < ScreenNWorkRecord::kSlideLabelSlots; ++s) {
    LoopHead();
    *Work()->SlideLabelSlotBusy(s) = 0;
  }
}

// Counts the nonzero flags of the group and opens the list at its top. The result lies between 0
// and 64, so it fits the 16-bit field.
void CountItems() {
  Work()->entry_count = 0;
  for (i32 j = 0; j < kItemsPerGroup; ++j) {
    LoopHead();
    if (ItemFlags()[j] != 0) Work()->entry_count = static_cast<i16>(Work()->entry_count + 1);
  }
  const i32 n = Work()->entry_count;
  Work()->visible_rows = static_cast<i16>(n);
  if (n > kMaxVisibleRows) Work()->visible_rows = kMaxVisibleRows;
  const i32 v = Work()->visible_rows;
  Work()->close_requested = 0;
  Work()->top_entry = 0;
  // The last visible entry is inclusive: 20 items give 12 visible rows, entries 0 to 11. With no
  // items it becomes -1, one below the top entry.
  Work()->bottom_entry = static_cast<i16>(v - 1);
}

// The first item on offer, or 64 for none.
i32 FirstItem() {
  if (ItemFlags()[0] != 0) return 0;
  i32 f = 1;
  for (; f < kItemsPerGroup; ++f) {
    LoopHead();
    if (ItemFlags()[f] != 0) break;
  }
  return f;
}

// The selected item is a number within the group, not a list row. If only flags 3 and 7 are set,
// it becomes 3 while the selected entry stays 0; with no flags set it becomes 64, one past the
// last item.
void ResetSelection() {
  MenuFadeAllLists = 0;
  DialogBufferHalfSelect = 0;
  ModelSetUpStage = 0;
  SelectedItemIndex = 0;
  const Ptr<SharedScreenRecord> record = SharedScreenRecordPointer;
  const i32 slot = record->class_file_row;
  // The running total starts from the halfword stored for the current slot, narrowed to a signed
  // 16-bit value.
  const i16 total = static_cast<i16>((*(record->halfwords + slot)).Load());
  BrowseLock = 0;
  ItemCostTotal = total;
  SelectedItemIndex = FirstItem();
}

// The title, a row and a mark box per item, then the five fixed panels.
void LayOutItemWindows(i32 opener) {
  WindowLayout title = Plain(0.0f, 24.0f, 464.0f, 40.0f, 0);
  // The opener indexes this table directly, without a range check, so callers must pass a screen
  // number that has an entry in it.
  title.left = GarageTopWindowLeft[opener];
  FillWindow(0, title);
  i32 y = 52;
  i32 d = 35;
  for (i32 i = 0; i < EntryCount(); ++i) {
    LoopHead();
    const F32 top = ToFloat(y);
    const F32 bottom = top + 24.0f;
    WindowLayout row = Plain(16.0f, top, 196.0f, bottom, 1);
    row.item = i;
    // The highlight value falls by 5 a row and stops at zero: 35, 30, 25 and so on to 5 in the
    // seventh row, then 0 for every later one.
    row.highlight = std::max(d, 0);
    row.cursor = 0;
    FillWindow(1 + i, row);
    WindowLayout mark = Plain(200.0f, top, 224.0f, bottom, 1);
    mark.caps = 5.0f;
    FillWindow(EntryCount() + 2 + i, mark);
    // Rows are 24 high with a gap of 4, so tops run 52, 80, 108. The twelfth row spans 360 to 384
    // and just clears the bottom panel at 392, which is why twelve rows are the most shown.
    y = Trunc(top + 28.0f);
    d = std::max(d, 0) - 5;
  }
  FillWindow(EntryCount() + 1, Plain(16.0f, 392.0f, 624.0f, 424.0f, 2));
  FillWindow(2 * EntryCount() + 2, Plain(276.0f, 52.0f, 456.0f, 76.0f, 1));
  WindowLayout heading = Plain(300.0f, 84.0f, 564.0f, 108.0f, 2);
  heading.red = 2.0f;
  heading.green = 99.0f;
  heading.blue = 119.0f;
  FillWindow(2 * EntryCount() + 3, heading);
  WindowLayout body = Plain(300.0f, 108.0f, 564.0f, 272.0f, 2);
  body.red = 2.0f;
  body.green = 59.0f;
  body.blue = 69.0f;
  body.top_band = 1.0f;
  body.bottom_band = -1.0f;
  FillWindow(2 * EntryCount() + 4, body);
  // Copied from the heading to keep its colours and sides. The three windows meet edge to edge at
  // 108 and 272, so a change to one height must be carried into its neighbour.
  WindowLayout foot = heading;
  foot.top = 272.0f;
  foot.bottom = 296.0f;
  foot.top_band = 1.0f;
  foot.bottom_band = -1.0f;
  FillWindow(2 * EntryCount() + 5, foot);
  FillWindow(2 * EntryCount() + 6, Plain(372.0f, 304.0f, 564.0f, 328.0f, 0));
}

// A cell per unit of the slot's capacity, growing leftwards under the last panel.
void LayOutCapacityCells() {
  const u32 capacity = SharedScreenRecordPointer->item_capacity;
  // The first cell spans 556 to 564, flush with the right edge of the panel above, and each next
  // one starts 8 further left. That panel is 192 wide, so 24 cells match its width.
  i32 x = 556;
  for (u32 i = 0; i < capacity; ++i) {
    LoopHead();
    const F32 left = ToFloat(x);
    WindowLayout cell = {left,  328.0f, left + 8.0f, 344.0f, 2.0f, 2.0f, 77.0f,
                         99.0f, 0.0f,   0.0f,        -1,     -1,   0,    1};
    // Cells come last in the table, so they are the first to be left out when items and capacity
    // together need more than its 75 blocks.
    FillWindow(2 * EntryCount() + 7 + static_cast<i32>(i), cell);
    x = Trunc(left - 8.0f);
  }
}

// Red is not listed because FillSprite sets it to 255 for each sprite; the positions and texture
// corners are given as left, top, right, bottom.
struct SpriteLayout {
  F32 x0, y0, x1, y1;
  F32 green, blue;
  u8 kind;
  i32 u0, v0, u1, v1;
  i32 texture, slot;
};

void FillSprite(Ptr<MenuSpriteParams> block, const SpriteLayout& l) {
  block->x0 = l.x0;
  block->y0 = l.y0;
  block->x1 = l.x1;
  block->y1 = l.y1;
  block->red = 255.0f;
  block->green = l.green;
  block->blue = l.blue;
  // Only the low byte is replaced. The upper bits keep whatever the block already held, so this
  // write depends on the record's earlier contents.
  block->blend = (block->blend & ~u64{0xFF}) | l.kind;
  block->blend_fix = 0;
  block->u0 = l.u0;
  block->v0 = l.v0;
  block->u1 = l.u1;
  block->v1 = l.v1;
  block->texture = l.texture;
  block->slot_request = l.slot;
  block->blended = 1;
}

// Both lists read this layout; their first rows enclose the first item row and its mark box.
void FillList(Ptr<MenuListParams> block, F32 left, F32 right, i32 rows, i32 slot) {
  block->left = left;
  block->top = 48.0f;
  block->right = right;
  block->bottom = 80.0f;
  // Must equal the row pitch used in LayOutItemWindows, or the list's rows drift away from the
  // item windows. The first row, 48 to 80, leaves a margin of 4 around the item row at 52 to 76.
  block->step = 28.0f;
  block->first_gap = -1.0f;
  block->second_gap = -1.0f;
  block->count = rows;
  block->first_gap_index = -1;
  block->second_gap_index = -1;
  block->slot_request = slot;
  block->group = 1;  // They follow the cursor row word.
  block->layout = 1;
}

void LayOutSpritesAndLists() {
  const Ptr<MenuSpriteParams> sprites = Work()->scroll_sprite_params;
  FillSprite(sprites, {228.0f, 60.0f, 244.0f, 76.0f, 134.0f, 45.0f, 0x44, 0, 144, 16, 160, 1, 140});
  FillSprite(sprites + 1,
             {228.0f, 360.0f, 244.0f, 376.0f, 134.0f, 45.0f, 0x44, 16, 144, 32, 160, 1, 141});
  FillList(Work()->list_params, 12.0f, 200.0f, kMaxVisibleRows, 410);
  // This list, around the mark boxes, counts every item on offer, while the one around the item
  // rows is fixed at twelve rows even when fewer items exist.
  FillList(Work()->large_list_params.As<MenuListParams>(), 196.0f, 228.0f, EntryCount(), 411);
  const Ptr<MenuSpriteParams> cursors = Work()->scroll_cursor_params;
  // Each cursor stands 4 units outside its scroll sprite on all sides, so moving a sprite means
  // moving its cursor too. The cursor kind is set separately because FillSprite does not write it.
  FillSprite(cursors,
             {224.0f, 56.0f, 248.0f, 80.0f, 160.0f, 128.0f, 0x48, 0, 176, 24, 200, 3, 415});
  cursors->cursor_kind = 0;
  FillSprite(cursors + 1,
             {224.0f, 356.0f, 248.0f, 380.0f, 160.0f, 128.0f, 0x48, 24, 176, 48, 200, 3, 416});
  (cursors + 1)->cursor_kind = 1;
}

void FillLabel(Ptr<MenuLabelParams> block, F32 x, F32 y, i32 slot, Ptr<char> text, i8 font) {
  FillLabelBlock(block, {x, y, 10.0f, slot, text.As<u8>(), font});
}

void LayOutLabels() {
  const i32 a = FindTable3300Record(kTitleTextKey);
  const Ptr<MenuLabelParams> labels = Work()->label_params;
  FillLabel(labels, 284.0f, 57.0f, 100, MenuTexts3300[a]->text, 1);
  // Takes the record right after the title's, so the two texts must stay neighbours in the table.
  FillLabel(labels + 1, 408.0f, 314.0f, 101, MenuTexts3300[a + 1]->text, 0);
  const u32 capacity = SharedScreenRecordPointer->item_capacity;
  FormatString(ScreenNFormatBuffer, ScreenNCountFormat, {capacity});
  const i32 w = TextWidth(ScreenNFormatBuffer);
  const F32 y = ScreenNCountTextY;
  // Subtracting the measured width makes the number end at 400 whatever its digits: a width of 30
  // puts its left edge at 370. The string must therefore be formatted before it is measured.
  FillLabel(Work()->label_params + 2, F32(400.0f) - ToFloat(w), y, 102, ScreenNFormatBuffer, 1);

  // A label per item on offer, each with the text of its item; the table holds 24 of them.
  const i32 c = FindTable3303Record(kEntryTextKey);
  i32 y_entry = 57;
  i32 h = 0;
  // Two counters run here: j is the item number and picks the text, h is the list row and picks
  // the label, slot and height. With flags 3 and 7 set, labels 3 and 4 take texts c + 3 and c + 7.
  for (i32 j = 0; h < EntryCount() && j < kItemsPerGroup; ++j) {
    LoopHead();
    if (static_cast<i8>(ItemFlags()[j].Load()) == 0) continue;
    if (h < kLastEntryLabel) {
      const F32 top = ToFloat(y_entry);
      FillLabel(Work()->label_params + (3 + h), 24.0f, top, 106 + h, MenuTexts3303[c + j]->text, 1);
      y_entry = Trunc(top + 28.0f);
    }
    // Counted even when the label table is full, so that the loop still ends once all the counted
    // items have been passed.
    ++h;
  }
}

void LayOutCapacityDialog() {
  const i32 b = FindTable3302Record(kCapacityTextKey);
  const Ptr<char> text = MenuTexts3302[b]->text;
  Local<F32> x;
  // Writes the x that centres this text into the local, which must happen before the dialog's text
  // position is filled in below. The inner box lies 8 inside the outer one on every side.
  CenteredTextX(text, x);
  const Ptr<ChoiceDialogLayout> dialog = Work()->capacity_dialog_params;
  dialog->outer[0] = 124.0f;
  dialog->outer[1] = 180.0f;
  dialog->outer[2] = 516.0f;
  dialog->outer[3] = 268.0f;
  dialog->inner[0] = 132.0f;
  dialog->inner[1] = 188.0f;
  dialog->inner[2] = 508.0f;
  dialog->inner[3] = 260.0f;
  dialog->text_area[0] = 140.0f;
  dialog->text_area[1] = 192.0f;
  dialog->text_x = *x;
  dialog->text_y = 220.0f;
  dialog->first_choice_x = 208.0f;
  dialog->first_choice_y = 222.0f;
  dialog->second_choice_x = 248.0f;
  dialog->second_choice_y = 222.0f;
  dialog->unk40 = 104.0f;
  dialog->unk44 = 0;
  dialog->unk48 = 100;
  dialog->unk4C = 1;
  dialog->style = ScreenNCapacityDialogStyle.As<void>();
  dialog->text = text;
  dialog->unk58 = 2;
}

}  // namespace

void ScreenNEnter::Body(i32 opener) {
  // With every task entry taken the screen cannot run, and it opens nothing.
  const i32 task = FindFreeScreenTask();
  // A refused registration returns before any reset, so the work record and the selection globals
  // are not touched by this method.
  if (!RegisterScreenTasks(task, ScreenNFrame.pc, ScreenNCloseStep.pc)) return;
  ClearStateFields(task, opener);
  // Must come before the layout steps, which take their block numbers, list length and label count
  // from it.
  CountItems();
  ResetSelection();
  LayOutItemWindows(opener);
  LayOutCapacityCells();
  LayOutSpritesAndLists();
  LayOutLabels();
  LayOutCapacityDialog();
  BeginScreenTask(0);
  MenuCursorTable[0] = 0;
  MenuCursorTable[1] = 0;
  // Up and down are set to repeat on both pads with the same timing, so either one scrolls the
  // list alike.
  PadSetRepeat(0, 0, kMenuUp, kRepeatDelay, kRepeatInterval);
  PadSetRepeat(0, 0, kMenuDown, kRepeatDelay, kRepeatInterval);
  PadSetRepeat(1, 0, kMenuUp, kRepeatDelay, kRepeatInterval);
  PadSetRepeat(1, 0, kMenuDown, kRepeatDelay, kRepeatInterval);
}

}  // namespace lifted
