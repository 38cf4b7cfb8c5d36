// Screen H2's entry and its post task: the one registers the screen, makes sure each of the
// player's three entries has a first part and fills the blocks of every widget that the task will
// build; the other takes the screen down once it has left.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/link_settings/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/two_player_battle/records.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

constexpr i32 kVisitedByte = 2;  // Of MenuScreenStates->unk09: 0 until H2 first opens.
constexpr i32 kFirstPartGroup = 1;
constexpr i32 kFirstPartWord = 1;
constexpr i32 kLastEntryWord = 14;
constexpr i32 kRowsKey = 22;  // Of table 3300: the five rows' captions.
constexpr i32 kMenuTexts3300 = 512;
constexpr i32 kItemsPerGroup = 64;

Ptr<MenuScreenHWork> Work() { return MenuScreenHWorkPointer; }

// An entry without a first part takes the first of group 1 that the player holds, from the first
// count table or else from the second, whose unit then moves to the first.
void FillFirstPart(i32 k) {
  const Ptr<PlayerDataRecord> player = SharedScreenRecordPointer;
  const Ptr<i32> row = player->class_file_rows[k];
  if (row[kFirstPartWord] != -1) return;
  row[kLastEntryWord] = 0;
  player->halfwords[k] = 0;
  const i32 found = FindFlaggedItemA(kFirstPartGroup, 0);
  row[kFirstPartWord] = found;
  if (found >= 0) return;
  const i32 item = FindFlaggedItemB(kFirstPartGroup, 0);
  row[kFirstPartWord] = item;
  // With neither table holding a part of the group the game moved a unit of the item in front of
  // the group, the last of group 0; then the counts stay as they are.
  if (item < 0) return;
  const Ptr<u8> first = ItemFlagTable1.Load() + (kItemsPerGroup * kFirstPartGroup + item);
  *first = static_cast<u8>(*first + 1);
  const Ptr<u8> second = ItemFlagTable2.Load() + (kItemsPerGroup * kFirstPartGroup + item);
  *second = static_cast<u8>(*second - 1);
}

void FillWindow(Ptr<MenuWindowParams> block, F32 left, F32 top, F32 right, F32 bottom) {
  block->left = left;
  block->top = top;
  block->right = right;
  block->bottom = bottom;
  block->left_cap_width = 16.0f;
  block->right_cap_width = 16.0f;
  block->opening_frames = 7.0f;
  block->opening_factor = 50.0f;
  block->colour[0] = 5.0f;
  block->colour[1] = 125.0f;
  block->colour[2] = 150.0f;
  block->alpha = 128.0f;
  block->top_row_offset = -1.0f;
  block->bottom_row_offset = -1.0f;
  block->texture = 1;
}

// The title and the bottom bar take part in no highlighting.
void FillPlainWindow(Ptr<MenuWindowParams> block, i32 slot) {
  block->item_word = -1;
  block->highlight_group = -1;
  block->slot_request = slot;
  block->cursor_entry = -1;
  block->style = 0;
  block->extra = 0xFF;
}

void FillWindows() {
  FillWindow(Work()->windows, 168.0f, 24.0f, 324.0f, 40.0f);
  FillPlainWindow(Work()->windows, 15);
  F32 top = 56.0f;
  i32 group = 35;
  for (i32 k = 0; k < kScreenHRows; ++k) {
    LoopHead();
    const Ptr<MenuWindowParams> row = Work()->windows + (1 + k);
    FillWindow(row, 16.0f, top, 196.0f, top + 24.0f);
    row->item_word = k;
    row->highlight_group = group;
    row->slot_request = 16 + k;
    row->cursor_entry = 0;
    row->style = 1;
    row->extra = 0;
    top = top + 32.0f;
    group -= 5;
  }
  FillWindow(Work()->windows + 6, 16.0f, 408.0f, 624.0f, 424.0f);
  FillPlainWindow(Work()->windows + 6, 21);
}

// The captions are records r to r + 4 of table 3300, r holding key 22 (record 0 when no record
// does). A caption past the table's end would be read from whatever follows it: it takes the
// table's last record instead.
void FillLabels() {
  const i32 first = FindTable3300Record(kRowsKey);
  F32 y = 61.0f;
  for (i32 k = 0; k < kScreenHRows; ++k) {
    LoopHead();
    const Ptr<MenuLabelParams> label = Work()->labels + (1 + k);
    const i32 record = first + k < kMenuTexts3300 ? first + k : kMenuTexts3300 - 1;
    label->red = 210.0f;
    label->green = 210.0f;
    label->blue = 210.0f;
    label->x = 24.0f;
    label->y = y;
    label->fade_in_frames = 15.0f;
    label->slot_request = 40 + k;
    label->text = MenuTexts3300[record]->text.As<u8>();
    label->font = 1;
    y = y + 32.0f;
  }
}

void FillList() {
  const Ptr<MenuListParams> list = Work()->list;
  list->group = 0;
  list->second_gap_index = -1;
  list->first_gap_index = -1;
  list->count = kScreenHRows;
  list->left = 12.0f;
  list->top = 52.0f;
  list->right = 200.0f;
  list->bottom = 84.0f;
  list->step = 32.0f;
  list->second_gap = -1.0f;
  list->first_gap = -1.0f;
  list->layout = 1;
  list->slot_request = 410;
}

// The first entry after the menus were entered marks every class whose buffer either player has
// as not yet filled, so that the task's loads fill them again.
void ClearFilledMarks() {
  for (i32 p = 0; p < 2; ++p) {
    LoopHead();
    const Ptr<PlayerDataRecord> owner = PlayerData[p];
    for (i32 j = 0; j < kMenuDataClasses; ++j) {
      LoopHead();
      if (owner->class_buffers[j][0].Load()) {
        SharedScreenRecordPointer.Load()->class_buffers_filled[j][0] = 0;
      }
      if (owner->class_buffers[j][1].Load()) {
        SharedScreenRecordPointer.Load()->class_buffers_filled[j][1] = 0;
      }
    }
  }
}

}  // namespace

// With all ten screen tasks taken the game would register one word before each table; the screen
// then does not open, and nothing outside the tables is written.
void MenuScreenH2Entry::Body(i32 argument) {
  const i32 task = FindFreeScreenTask();
  if (!RegisterScreenTasks(task, MenuScreenHTask.pc, MenuScreenHPostTask.pc)) return;
  const Ptr<MenuScreenHWork> work = Work();
  work->unk724 = 0;
  work->task_index = task;
  work->frame_counter = 0;
  work->unk723 = 0;
  work->close_counter = 0;
  work->unk722 = 0;
  work->closing = 0;
  work->pack_ready = 0;
  work->model_queued = 1;
  work->close_request = 0;
  work->seen_this_session = MenuScreenStates->unk09[kVisitedByte];
  MenuUnk4685CC = argument;
  ScreenG2BlockCountB = 0;
  ScreenG2BlockCountA = 0;
  MenuLoadProgress = 0;
  LateBlockIndex = 0;
  EarlyBlockIndex = 0;
  ScreenHReloading = 0;
  MenuScreenStep = 0;
  for (i32 k = 0; k < PlayerDataRecord::kEntries; ++k) {
    LoopHead();
    FillFirstPart(k);
  }
  FillWindows();
  FillLabels();
  FillList();
  for (const i32 port : {0, 1}) {
    PadSetRepeat(port, 0, kMenuUp, 20, 10);
    PadSetRepeat(port, 0, kMenuDown, 20, 10);
  }
  MenuCursorTable[0] = MenuUnk4685CC;
  if (MenuScreenStates->unk09[kVisitedByte] == 0) ClearFilledMarks();
  MenuScreenStates->unk09[kVisitedByte] = 1;
}

void MenuScreenHPostTask::Body(i32) {
  if (Work()->close_request == 0) return;
  for (const i32 port : {0, 1}) {
    PadClearRepeat(port, 0, kMenuUp);
    PadClearRepeat(port, 0, kMenuDown);
  }
  RemoveScreenTasks(Work()->task_index);
}

}  // namespace lifted
