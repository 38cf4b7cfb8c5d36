// Screen J's row view: the chosen row at the top, carried over from the list or made anew, and
// three entries under it. Entry 0 ends the menus, entries 1 and 2 open the machine view screen
// with the first or the second pad, and a cancel goes back to the list.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/row_list/blocks.h"
#include "lifted/menu/row_list/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kFirstSlot = 34;  // Window block i takes slot 34 + i, the title aside.
inline constexpr i32 kRowWindowSlot = 35;
inline constexpr i32 kFirstEntryLabel = 90;
inline constexpr i32 kFirstRowLabel = 93;
inline constexpr i32 kColumnStep = 8;  // between the carried row's label and number columns
inline constexpr i32 kEndMenus = 0;    // The entry that ends the menus.

void FillEntries(i32 first) {
  F32 top = 144.0f;
  i32 group = 50;
  for (i32 k = 0; k < kScreenJEntries; ++k) {
    const i32 i = first + k;
    FillScreenJWindow(ScreenJRow->windows + i,
                      {64.0f, top, 252.0f, top + 24.0f, -1.0f, k, group, kFirstSlot + i, 1, 1});
    top = top + 36.0f;
    group -= 3;
  }
  FillScreenJWindow(ScreenJRow->windows + (first + 3), ScreenJFooter(kFirstSlot + first + 3));
  FillScreenJList(ScreenJRow->list, 60.0f, 140.0f, 256.0f, 172.0f, 36.0f, kScreenJEntries, 1);
}

// The row that the list showed, at the place of the list's first row.
void FillFreshRow() {
  const i32 item = MenuScreenStates->unk18[0];
  FillScreenJText(ScreenJRow->row_text, 52.0f, 100, ScreenJRowText(item));
  const i32 first = FindTable3300Record(19);
  FillScreenJLabel(ScreenJRow->row_labels + 0, 448.0f, 68.0f, kFirstRowLabel,
                   ScreenJText3300(first + 3), 0);
  FillScreenJLabel(ScreenJRow->row_labels + 1, ScreenJRowColumnX[0], 68.0f, kFirstRowLabel + 1,
                   ScreenJText3300(first + 3), 0);
  const i32 second = FindTable3300Record(27);
  FillScreenJLabel(ScreenJRow->row_labels + 2, ScreenJRowColumnX[1], 53.0f, kFirstRowLabel + 2,
                   ScreenJText3300(second + 3), 0);
  FillScreenJLabel(ScreenJRow->row_labels + 3, ScreenJRowColumnX[2], 53.0f, kFirstRowLabel + 3,
                   ScreenJText3300(second + 4), 0);
  FillScreenJNumber(ScreenJRow->row_numbers + 0, ScreenJRowColumnX[3], 63.0f, 140,
                    ScreenJRowValue(item, 0));
  FillScreenJNumber(ScreenJRow->row_numbers + 1, 552.0f, 63.0f, 141, ScreenJRowValue(item, 1));
}

// The carried row fades with the rest of the view from now on.
void LetCarriedRowFade() {
  SetWindowVisible(ScreenJRow->window, 1);
  SetMenuTextBoxFadeOut(ScreenJRow->text, 1);
  SetMenuNumberCloseFade(ScreenJRow->number, 1);
  SetMenuNumberCloseFade(ScreenJRow->number + kColumnStep, 1);
  for (i32 c = 0; c < kScreenJLabelColumns; ++c) {
    SetMenuLabelFadeOut(ScreenJRow->label + kColumnStep * c, 1);
  }
}

void CreateRowWidgets() {
  CreateMenuTextBoxUntilNul(ScreenJRow->row_text);
  for (i32 c = 0; c < kScreenJLabelColumns; ++c) CreateMenuLabel(ScreenJRow->row_labels + c);
  for (i32 c = 0; c < kScreenJNumberColumns; ++c) CreateMenuNumber(ScreenJRow->row_numbers + c);
}

// Entry 0 takes the confirm of either pad, entry 1 only the first pad's, entry 2 only the
// second's; the entry chosen also chooses the pad that the machine view screen reads.
void TakeEntryInput() {
  const u64 first = MenuInputBlock[0]->all;
  const u64 second = MenuInputBlock[1]->all;
  const i32 c = MenuUnk4685CC;
  if (((first & MenuNewPress(kMenuCross)) != 0 && u32(c) <= 1) ||
      ((second & MenuNewPress(kMenuCross)) != 0 && (c == 0 || c == 2))) {
    if (c == 1) MenuSecondPadMode = 0;
    if (c == 2) MenuSecondPadMode = 2;
    PlaySoundEffect(kMenuConfirmSound, 127);
    MenuInputPhase = kMenuInputOff;
    MenuLeaveRequest = kScreenJChosen;
  } else if (((first | second) & MenuNewPress(kMenuCircle)) != 0) {
    PlaySoundEffect(kMenuCancelSound, 127);
    MenuInputPhase = kMenuInputOff;
    MenuScreenStates->unk0F = 0;
    MenuLeaveRequest = kScreenJCancelled;
  } else if (((first | second) & kMenuUp) != 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuUnk4685CC = c - 1 < 0 ? kScreenJEntries - 1 : c - 1;
  } else if (((first | second) & kMenuDown) != 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuUnk4685CC = c + 1 >= kScreenJEntries ? 0 : c + 1;
  }
  MenuCursorTable[1] = MenuUnk4685CC;
}

void FinishChoice() {
  ScreenJRow->finished = 1;
  MenuScreenStates->unk18[1] = MenuUnk4685CC;
  MenuLeaveRequest = 0;
  ScreenJRow->cancelled = 0;
  const i32 k = FindFreeDeferredCall();
  const i32 entry = MenuScreenStates->unk18[1];
  if (entry == 1 || entry == 2) {
    MenuInputPhase = kMenuInputOpen;
    QueueDeferredCallAt(k, ScreenJMachineViewStart.pc, entry);
    MenuMachineViewState = 1;
    MachineViewReady = 0;
  } else if (entry == kEndMenus) {
    RequestWindowsClose(4, 5, 1);
    MenuInputLock = 1;
    MenuFrameReport = 3;
    MenuUnk4685C4 = 0;
  }
}

void FinishCancel() {
  ScreenJRow->finished = 1;
  MenuLeaveRequest = 0;
  MenuUnk4685CC = 0;
  ScreenJRow->cancelled = 1;
  const i32 k = FindFreeDeferredCall();
  LayoutWorkAreaSlot18();
  QueueDeferredCallAt(k, ScreenJListStart.pc, MenuScreenStates->unk18[0]);
}

}  // namespace

// Only the low byte of `reopen` counts. The entry windows follow the row's window, which only a
// fresh view has: blocks 1 to 3 when reopened, 2 to 4 when fresh, then the footer. With every task
// entry taken the view is not opened.
void ScreenJRowViewStart::Body(i32 cursor, i32 reopen) {
  const i32 task = FindFreeScreenTask();
  const u8 kept = MenuScreenStates->unk0F;
  if (!RegisterScreenTasks(task, ScreenJRowViewTask.pc, ScreenJRowViewPostTask.pc)) return;
  ScreenJRow->task = task;
  MenuSecondPadMode = 1;
  MenuUnk4685CC = cursor;
  ScreenJRow->kept_state = kept;
  FillScreenJWindow(ScreenJRow->windows + 0, ScreenJTitle());
  ScreenJRow->frames = 0;
  ScreenJRow->leave_frames = 0;
  ScreenJRow->reopened = i8(reopen);
  ScreenJRow->finished = 0;
  MenuFadeAllLists = 0;
  i32 first = 1;
  if (u8(reopen) == 0) {
    FillScreenJWindow(ScreenJRow->windows + 1,
                      {64.0f, 48.0f, 568.0f, 80.0f, 0.0f, -1, -1, kRowWindowSlot, 0, 2});
    first = 2;
  }
  FillEntries(first);
  if (ScreenJRow->reopened == 0) FillFreshRow();
  const i32 texts = FindTable3300Record(27);
  F32 y = 149.0f;
  for (i32 k = 0; k < kScreenJEntries; ++k) {
    FillScreenJLabel(ScreenJRow->entry_labels + k, 72.0f, y, kFirstEntryLabel + k,
                     ScreenJText3300(texts + k), 1);
    y = y + 36.0f;
  }
  MenuScreenStates->unk0F = 1;
  SetScreenJRepeat();
  MenuMachineViewState = 0;
}

// Window i comes at frame 5 + 3i: the entry labels with windows 2 to 4, and a fresh row's own
// widgets with window 1.
void ScreenJRowViewTask::Body(i32) {
  const u32 frame = ScreenJRow->frames;
  const bool reopened = ScreenJRow->reopened != 0;
  if (frame == 15) {
    MenuInputPhase = kMenuInputOpen;
    if (reopened) LetCarriedRowFade();
  }
  const i32 windows = reopened ? 5 : 6;
  for (i32 i = 0; i < windows; ++i) {
    if (frame != u32(5 + 3 * i)) continue;
    CreateMenuWindow(ScreenJRow->windows + i);
    if (i == 1 && !reopened) CreateRowWidgets();
    if (i >= 2 && i <= 4) CreateMenuLabel(ScreenJRow->entry_labels + (i - 2));
  }
  if (frame == 15) CreateMenuList(ScreenJRow->list);
  if (MenuInputPhase == kMenuInputOpen) TakeEntryInput();

  const i32 leaving = MenuLeaveRequest;
  if (leaving == kScreenJChosen) {
    if ((ScreenJRow->leave_frames += 1) == kScreenJLeaveFrames) FinishChoice();
  } else if (leaving == kScreenJCancelled) {
    if ((ScreenJRow->leave_frames += 1) == kScreenJLeaveFrames) FinishCancel();
  }
  if (ScreenJRow->leave_frames == 0 && reopened) SlideScreenJRow();
  if (ScreenJRow->frames < kScreenJLastFrame) ScreenJRow->frames += 1;
}

void ScreenJRowViewPostTask::Body(i32) {
  if (ScreenJRow->finished != 0) RemoveScreenTasks(ScreenJRow->task);
}

}  // namespace lifted
