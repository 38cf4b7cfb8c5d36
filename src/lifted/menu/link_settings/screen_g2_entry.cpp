// Screen G2's entry: five rows over a list of nine, whose task loads the fourteen files of the
// row of machines in use. The entry registers the screen's tasks, gives the first three rows an
// item in slot 1 where they have none, and lays out the screen's blocks.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kSlotGroup = 1;  // The item group of slot 1.
inline constexpr i32 kEmptySlot = -1;
inline constexpr i32 kFilledRows = 3;

Ptr<ScreenG2Work> G2() { return ScreenG2RecordPointer; }

// A row without an item in slot 1 takes the first of the group that the first table holds, or
// else moves the first that the second holds into the first. With the group in neither table the
// slot stays empty: the game moved the count of the byte before the group's row.
void FillSlotOne(i32 r) {
  const Ptr<i32> row = SharedScreenRecordPointer.Load()->class_file_rows[r].As<i32>();
  if (row[kSlotGroup] != kEmptySlot) return;
  row[14] = 0;
  SharedScreenRecordPointer.Load()->halfwords[r] = 0;
  const i32 held = FindFlaggedItemA(kSlotGroup, 0);
  row[kSlotGroup] = held;
  if (held >= 0) return;
  const i32 spare = FindFlaggedItemB(kSlotGroup, 0);
  row[kSlotGroup] = spare;
  if (spare < 0) return;
  const Ptr<u8> first = ItemFlagTable1.Load() + 64 * kSlotGroup + spare;
  *first = u8(*first + 1);
  const Ptr<u8> second = ItemFlagTable2.Load() + 64 * kSlotGroup + row[kSlotGroup];
  *second = u8(*second - 1);
}

void FillWindow(i32 k, F32 left, F32 top, F32 right, F32 bottom, i32 item, i32 group,
                i32 cursor_entry, i8 style, u8 extra) {
  const Ptr<MenuWindowParams> block = G2()->windows + k;
  block->style = style;
  block->top = top;
  block->bottom = bottom;
  block->left = left;
  block->right = right;
  block->left_cap_width = 16.0f;
  block->right_cap_width = 16.0f;
  block->opening_frames = 7.0f;
  block->opening_factor = 50.0f;
  block->extra = extra;
  block->item_word = item;
  block->highlight_group = group;
  block->slot_request = 13 + k;
  block->texture = 1;
  block->colour[0] = 5.0f;
  block->colour[1] = 125.0f;
  block->colour[2] = 150.0f;
  block->alpha = 128.0f;
  block->top_row_offset = -1.0f;
  block->bottom_row_offset = -1.0f;
  block->cursor_entry = cursor_entry;
}

void FillBlocks() {
  FillWindow(0, 168.0f, 24.0f, 320.0f, 40.0f, -1, -1, -1, 0, 0xFF);
  F32 y = 56.0f;
  i32 group = 35;
  for (i32 k = 0; k < kScreenG2Rows; ++k) {
    if (group < 0) group = 0;  // Never with these values.
    FillWindow(1 + k, 16.0f, y, 196.0f, y + 24.0f, k, group, 0, 1, 0);
    y = y + 32.0f;
    group -= 5;
  }
  FillWindow(6, 16.0f, 408.0f, 624.0f, 424.0f, -1, -1, -1, 0, 0xFF);
  const i32 first = FindTable3300Record(22);
  F32 label_y = 61.0f;
  for (i32 k = 0; k < kScreenG2Rows; ++k) {
    const Ptr<ScreenGLabelParams> label = G2()->labels + k;
    label->font = 1;
    label->y = label_y;
    label->text = (MenuTexts3300 + (first + k))->text.As<u8>();
    label->x = 24.0f;
    label->slot_request = 27 + k;
    label->fade_in_frames = 15.0f;
    label->red = 210.0f;
    label->green = 210.0f;
    label->blue = 210.0f;
    label_y = label_y + 32.0f;
  }
  const Ptr<MenuListParams> list = G2()->list;
  list->left = 12.0f;
  list->top = 52.0f;
  list->right = 200.0f;
  list->bottom = 84.0f;
  list->step = 32.0f;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = 9;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = 410;
  list->group = 0;
  list->layout = 1;
}

}  // namespace

// Only the low byte of `variant` counts. With every task entry taken the screen is not set up.
// Where the byte 0x4DA110 is set the game ran three loops that only spent time.
void MenuScreenG2Entry::Body(i32 row, i32 variant) {
  const i32 task = FindFreeScreenTask();
  if (!RegisterScreenTasks(task, ScreenG2Logic.pc, ScreenG2PostTask.pc)) return;
  G2()->back_requested = 0;
  G2()->task_index = task;
  G2()->frame_count = 0;
  G2()->handover_count = 0;
  G2()->pack_ready = 0;
  G2()->model_shown = 1;
  G2()->pack_ready = 0;
  G2()->variant = i8(variant);
  G2()->handed_over = 0;
  G2()->model_enabled = 1;
  G2()->returning = MenuScreenStates->unk09[2];
  MenuUnk4685CC = row;
  MenuLoadProgress = 0;
  MenuScreenStep = 0;
  ScreenG2BlockCountB = 0;
  ScreenG2BlockCountA = 0;
  ScreenG2EntryLoading = 0;
  for (i32 r = 0; r < kFilledRows; ++r) FillSlotOne(r);
  FillBlocks();
  PadSetRepeat(0, 0, 0x10, 20, 10);
  PadSetRepeat(0, 0, 0x40, 20, 10);
  MenuScreenStates->unk09[2] = 1;
  MenuCursorTable[0] = MenuUnk4685CC;
}

}  // namespace lifted
