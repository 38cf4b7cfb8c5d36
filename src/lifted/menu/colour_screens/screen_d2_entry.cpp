// The entry of screen D2, the ten-row menu with the machine's model: its tasks and state, part 1 of
// every machine filled where it is empty and the current machine's parts that have run out
// emptied, the blocks of its widgets and dialog, and the auto-repeat of Up and Down.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/blocks.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/choice_layout.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kMachines = 3;
inline constexpr i32 kPartGroups = 14;
inline constexpr i32 kItemsPerGroup = 64;
inline constexpr i32 kFirstPartGroup = 1;  // the group whose slot is filled when empty
inline constexpr i32 kNoItem = -1;
inline constexpr i32 kQuestionKey = 0;  // of table 3302: the record before the question's

Ptr<ScreenD2Work> Work() { return ScreenDWorkPointer; }

// Slot 1 of each machine that has it empty takes the first item of group 1 that the first table
// holds, or else the first of the second table, which then moves one unit into the first.
void FillEmptyFirstParts() {
  for (i32 r = 0; r < kMachines; ++r) {
    LoopHead();
    const Ptr<i32> parts = SharedScreenRecordPointer.Load()->class_file_rows[r];
    if (parts[kFirstPartGroup] != kNoItem) continue;
    parts[kPartGroups] = 0;
    SharedScreenRecordPointer.Load()->halfwords[r] = 0;
    parts[kFirstPartGroup] = FindFlaggedItemA(kFirstPartGroup, 0);
    if (parts[kFirstPartGroup] >= 0) continue;
    const i32 item = FindFlaggedItemB(kFirstPartGroup, 0);
    parts[kFirstPartGroup] = item;
    // Neither table holding one, the game moved the unit of item -1, the last item of group 0.
    if (item < 0) continue;
    const Ptr<u8> first = ItemFlagTable1.Load() + (kItemsPerGroup * kFirstPartGroup + item);
    *first = u8(first[0].Load() + 1);
    const Ptr<u8> second =
        ItemFlagTable2.Load() + (kItemsPerGroup * kFirstPartGroup + parts[kFirstPartGroup]);
    *second = u8(second[0].Load() - 1);
  }
}

// The current machine's slot 1, empty, takes the first item of group 1 with an entry of 1 or more.
void FillCurrentFirstPart() {
  const Ptr<i32> parts = CurrentClassFileRow;
  if (parts[kFirstPartGroup] != kNoItem) return;
  parts[kPartGroups] = 0;
  const Ptr<SharedScreenRecord> data = SharedScreenRecordPointer;
  data->halfwords[data->class_file_row] = 0;
  const Ptr<u8> row = ItemFlagTable1.Load() + kItemsPerGroup * kFirstPartGroup;
  if (i8(row[0].Load()) >= 1) {
    parts[kFirstPartGroup] = 0;
    return;
  }
  for (i32 k = 1; k < kItemsPerGroup; ++k) {
    LoopHead();
    if (i8(row[k].Load()) < 1) continue;
    parts[kFirstPartGroup] = k;
    return;
  }
}

// A part of the current machine whose item has no unit left in the first table goes.
void EmptyRunOutParts() {
  for (i32 g = 0; g < kPartGroups; ++g) {
    LoopHead();
    const Ptr<SharedScreenRecord> data = SharedScreenRecordPointer;
    const Ptr<i32> slot = data->class_file_rows[data->class_file_row] + g;
    const i32 item = *slot;
    if (item < 0) continue;
    if (i8(ItemFlagTable1.Load()[kItemsPerGroup * g + item].Load()) < 1) *slot = kNoItem;
  }
}

// The title, a column of ten rows whose highlight fades 5 a row down to 0, and the bottom bar;
// the windows open in seven frames and the rows keep their last byte at 0.
void FillWindows() {
  const Ptr<ScreenD2Work> work = Work();
  FillWindowBlock(work->windows + 0,
                  {164.0f, 24.0f, 320.0f, 40.0f, kWindowTeal, -1.0f, -1.0f, -1, -1, 13, -1, 0});
  (Work()->windows + 0)->opening_frames = 7.0f;
  F32 top = 56.0f;
  for (i32 j = 0; j < ScreenD2Work::kRows; ++j) {
    LoopHead();
    const i32 highlight = 35 - 5 * j > 0 ? 35 - 5 * j : 0;
    const Ptr<MenuWindowParams> row = Work()->windows + (1 + j);
    FillWindowBlock(row, {16.0f, top, 196.0f, top + 24.0f, kWindowTeal, -1.0f, -1.0f, j, highlight,
                          14 + j, 0, 1});
    row->opening_frames = 7.0f;
    row->extra = 0;
    top = top + 32.0f;
  }
  FillWindowBlock(Work()->windows + 11,
                  {16.0f, 408.0f, 624.0f, 424.0f, kWindowTeal, -1.0f, -1.0f, -1, -1, 24, -1, 0});
  (Work()->windows + 11)->opening_frames = 7.0f;
}

void FillLabels() {
  F32 y = 61.0f;
  for (i32 k = 0; k < ScreenD2Work::kRows; ++k) {
    LoopHead();
    FillLabelBlock(Work()->labels + k, {24.0f, y, 15.0f, 27 + k, ScreenD2RowTexts[k].As<u8>(), 1});
    y = y + 32.0f;
  }
}

// The question of the confirm of row 0 is the text of the record after the key's.
void FillDialog() {
  const i32 record = FindTable3302Record(kQuestionKey);
  const Ptr<char> text = MenuTexts3302[record + 1]->text;
  Local<F32> x;
  CenteredTextX(text, x);
  constexpr ChoiceDialogPlaces kPlaces = {.outer = {100.0f, 180.0f, 540.0f, 268.0f},
                                          .inner = {108.0f, 188.0f, 532.0f, 260.0f},
                                          .title = {116.0f, 192.0f},
                                          .text_y = 220.0f,
                                          .choices = {208.0f, 222.0f, 248.0f, 222.0f}};
  FillChoiceDialogLayout(Work()->dialog.As<ChoiceDialogLayout>(), kPlaces, *x,
                         ScreenD2DialogTitle.As<void>(), text);
}

}  // namespace

void MenuScreenD2Entry::Body(i32 argument) {
  const i32 task = FindFreeScreenTask();
  // With all ten task entries taken the game registered the screen in front of the tables; it is
  // not opened then.
  if (!RegisterScreenTasks(task, MenuScreenD2Task.pc, MenuScreenD2PostTask.pc)) return;
  const Ptr<ScreenD2Work> work = Work();
  work->unk791 = 0;
  work->task = task;
  work->input_held = 0;
  work->frames = 0;
  work->leaving = 0;
  work->leave_delay = 0;
  work->finished = 0;
  work->opened_before = MenuScreenStates->unk01[0];
  MenuUnk4685CC = argument;
  ScreenD2BankSwitching = 0;
  MenuLoadProgress = 0;
  ScreenD2PackReady = 0;
  LateBlockIndex = 0;
  EarlyBlockIndex = 0;
  FillEmptyFirstParts();
  if (MenuScreenStates->unk01[1] != 1) Work()->input_held = 1;
  FillCurrentFirstPart();
  EmptyRunOutParts();
  FillWindows();
  FillLabels();
  FillListBlock(Work()->list, {12.0f, 52.0f, 200.0f, 84.0f, 32.0f, ScreenD2Work::kRows, 410});
  FillDialog();
  PadSetRepeat(0, 0, kMenuUp, 20, 10);
  PadSetRepeat(0, 0, kMenuDown, 20, 10);
  MenuScreenStates->unk01[0] = 1;
  MenuCursorTable[0] = MenuUnk4685CC.Load();
}

}  // namespace lifted
