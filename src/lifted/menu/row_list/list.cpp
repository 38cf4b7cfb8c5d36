// Screen J's list: eight rows of a text, four labels and two numbers under a title. A chosen row
// stays and slides up while the rest fades, and the row view follows; a cancel goes back to screen
// I.
#include "lifted/flow/boot/main_data.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/row_list/blocks.h"
#include "lifted/menu/row_list/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kScreenJSlot = 18;  // of the work area
// Rows take consecutive slots: windows 16 to 23, between the title's 15 and the footer's 24, texts
// 100 to 107, labels 50 to 81 and numbers 140 to 155.
inline constexpr i32 kFirstRowWindow = 16;
inline constexpr i32 kFirstRowText = 100;
inline constexpr i32 kFirstRowLabel = 50;    // then 58, 66 and 74 for the other columns
inline constexpr i32 kFirstRowNumber = 140;  // then 148
// This has to match the number of rows, or the slots of neighbouring columns would overlap or
// leave gaps.
inline constexpr i32 kColumnStep = 8;
inline constexpr i32 kTitleWindow = 0;
inline constexpr i32 kFooterWindow = kScreenJRows + 1;
// Row 3, for example, gives number 103.
inline constexpr i32 kMachineNumberBase = 100;  // The chosen row's number for the match.

// The window array holds the title first, then the rows, then the footer, so row r is at r + 1.
// CreateListWidgets depends on this order.
void FillListWindows(Ptr<ScreenJWork> work) {
  FillScreenJWindow(work->windows + kTitleWindow, ScreenJTitle());
  F32 top = 48.0f;
  i32 group = 50;
  for (i32 r = 0; r < kScreenJRows; ++r) {
    // Rows are 32 high and 40 apart: row 2 runs from 128 to 160.
    const F32 bottom = top + 32.0f;
    FillScreenJWindow(work->windows + (r + 1),
                      {64.0f, top, 568.0f, bottom, 0.0f, r, group, kFirstRowWindow + r, 0, 2});
    top = top + 40.0f;
    group -= 3;
  }
  FillScreenJWindow(work->windows + kFooterWindow, ScreenJFooter(24));
  // The first bar, 44 to 84, reaches 4 beyond the first row's window at top and bottom, and the
  // step of 40 keeps the later bars centred on their rows too.
  FillScreenJList(work->list, 60.0f, 44.0f, 572.0f, 84.0f, 40.0f, kScreenJRows, 0);
}

// Labels and numbers are stored column by column, so row r of column c is at kScreenJRows * c + r.
// The y offsets from the row's top, 4 for the text, 20 and 5 for the labels and 15 for the
// numbers, must agree with SlideScreenJRow.
void FillRows(Ptr<ScreenJWork> work) {
  F32 y = 52.0f;
  for (i32 r = 0; r < kScreenJRows; ++r) {
    FillScreenJText(work->texts + r, y, kFirstRowText + r, ScreenJRowText(r));
    y = y + 40.0f;
  }
  const i32 first = FindTable3300Record(19);
  // The loop below reads only the first two places; the other two columns take their x from
  // ScreenJListColumnX directly.
  const F32 column_x[kScreenJLabelColumns] = {448.0f, ScreenJListColumnX[0], 0.0f, 0.0f};
  for (i32 c = 0; c < 2; ++c) {
    y = 68.0f;
    for (i32 r = 0; r < kScreenJRows; ++r) {
      FillScreenJLabel(work->labels + (kScreenJRows * c + r), column_x[c], y,
                       kFirstRowLabel + kColumnStep * c + r, ScreenJText3300(first + 3), 0);
      y = y + 40.0f;
    }
  }
  const i32 second = FindTable3300Record(27);
  for (i32 c = 2; c < kScreenJLabelColumns; ++c) {
    const F32 x = ScreenJListColumnX[c - 1];
    y = 53.0f;
    for (i32 r = 0; r < kScreenJRows; ++r) {
      // Columns 2 and 3 take the third and fourth records after the one found.
      FillScreenJLabel(work->labels + (kScreenJRows * c + r), x, y,
                       kFirstRowLabel + kColumnStep * c + r, ScreenJText3300(second + c + 1), 0);
      y = y + 40.0f;
    }
  }
  const F32 number_x[kScreenJNumberColumns] = {ScreenJListColumnX[3], 552.0f};
  for (i32 c = 0; c < kScreenJNumberColumns; ++c) {
    y = 63.0f;
    for (i32 r = 0; r < kScreenJRows; ++r) {
      FillScreenJNumber(work->numbers + (kScreenJRows * c + r), number_x[c], y,
                        kFirstRowNumber + kColumnStep * c + r, ScreenJRowValue(r, c));
      y = y + 40.0f;
    }
  }
}

// The widgets of row r come with its window, three frames apart from frame 8; the list and the
// input with the footer.
void CreateListWidgets(Ptr<ScreenJWork> work) {
  const u32 frame = work->frames;
  for (i32 i = 0; i < kScreenJRows + 2; ++i) {
    // The test is for equality, so each window is made on one frame only: the title on 5, row 0 on
    // 8, row 7 on 29 and the footer on 32.
    if (frame != u32(5 + 3 * i)) continue;
    CreateMenuWindow(work->windows + i);
    const i32 r = i - 1;
    // The unsigned comparison drops the title, whose r of -1 becomes a huge number, and the
    // footer, whose r equals the row count.
    if (u32(r) < u32(kScreenJRows)) {
      CreateMenuTextBoxUntilNul(work->texts + r);
      for (i32 c = 0; c < kScreenJLabelColumns; ++c) {
        CreateMenuLabel(work->labels + (kScreenJRows * c + r));
      }
      for (i32 c = 0; c < kScreenJNumberColumns; ++c) {
        CreateMenuNumber(work->numbers + (kScreenJRows * c + r));
      }
    }
    if (i == kFooterWindow) {
      // Input opens with the last window, so no row can be chosen before its widgets have been
      // made.
      MenuInputPhase = kMenuInputOpen;
      CreateMenuList(work->list);
    }
  }
}

// Either pad will do: the bits are looked for in both input blocks.
bool Pressed(u64 bits) {
  return (MenuInputBlock[0]->all & bits) != 0 || (MenuInputBlock[1]->all & bits) != 0;
}

// The chosen row keeps its widgets on screen while the others fade, and leaves the highlight.
void KeepChosenRow() {
  const i32 c = MenuUnk4685CC;
  ScreenJRow->top = ToFloat(40 * c + 48);
  ScreenJRow->label = c + kFirstRowLabel;
  ScreenJRow->text = c + kFirstRowText;
  ScreenJRow->number = c + kFirstRowNumber;
  ScreenJRow->window = c + kFirstRowWindow;
  // The step covers the way to the top in thirty frames, but the list leaves after twenty. Row 3
  // starts at 168 with step 4 and stands at 88 by then; row 0 has step 0 and does not move.
  ScreenJRow->step = ToFloat(Div(40 * c, 30));
  SetWindowVisible(ScreenJRow->window, 0);
  SetMenuTextBoxFadeOut(ScreenJRow->text, 0);
  SetMenuNumberCloseFade(ScreenJRow->number, 0);
  SetMenuNumberCloseFade(ScreenJRow->number + kColumnStep, 0);
  for (i32 c2 = 0; c2 < kScreenJLabelColumns; ++c2) {
    SetMenuLabelFadeOut(ScreenJRow->label + kColumnStep * c2, 0);
  }
  ClearWindowsHighlight(ScreenJRow->window, ScreenJRow->window);
  SetWindowsColors(ScreenJRow->window, ScreenJRow->window, 5, 125, 150);
}

void TakeListInput() {
  if (Pressed(MenuNewPress(kMenuCross))) {
    PlaySoundEffect(kMenuConfirmSound, 127);
    MenuLeaveRequest = kScreenJChosen;
    // Turning the input off keeps a second press from restarting the exit while the leave frames
    // are counted.
    MenuInputPhase = kMenuInputOff;
    KeepChosenRow();
  } else if (Pressed(MenuNewPress(kMenuCircle))) {
    PlaySoundEffect(kMenuCancelSound, 127);
    MenuInputPhase = kMenuInputOff;
    MenuLeaveRequest = kScreenJCancelled;
    MenuScreenStates->unk0F = 0;
  } else if (Pressed(kMenuUp)) {
    PlaySoundEffect(kMenuCursorSound, 127);
    const i32 row = MenuUnk4685CC - 1;
    // The cursor wraps: up from row 0 goes to the last row, and down from the last to row 0.
    MenuUnk4685CC = row < 0 ? kScreenJRows - 1 : row;
  } else if (Pressed(kMenuDown)) {
    PlaySoundEffect(kMenuCursorSound, 127);
    const i32 row = MenuUnk4685CC + 1;
    MenuUnk4685CC = row >= kScreenJRows ? 0 : row;
  }
  // The list lights the bar named by cursor word 0, so the row is copied there after each read of
  // the input.
  MenuCursorTable[0] = MenuUnk4685CC;
}

}  // namespace

Ptr<u8> ScreenJRowText(i32 row) { return MenuTable2000.Load()->texts[2 * row].As<u8>(); }
u32 ScreenJRowValue(i32 row, i32 column) {
  // The values lie in pairs: column 1 of row 3 is value 7.
  return u32(MenuTable2000.Load()->values[2 * row + column].Load());
}

void SetScreenJRepeat() {
  PadSetRepeat(0, 0, kMenuUp, 20, 10);
  PadSetRepeat(0, 0, kMenuDown, 20, 10);
  PadSetRepeat(1, 0, kMenuUp, 20, 10);
  PadSetRepeat(1, 0, kMenuDown, 20, 10);
}

void SlideScreenJRow() {
  const F32 top = ScreenJRow->top - ScreenJRow->step;
  // The row stops at 48 even when a whole step would carry it past.
  ScreenJRow->top = top > kScreenJRowTop ? top : kScreenJRowTop;
  const F32 row_top = ScreenJRow->top;
  SetMenuWindowExtentY(ScreenJRow->window, row_top, ScreenJRow->top + 32.0f);
  const F32 text_y = ScreenJRow->top + 4.0f;
  SetMenuTextBoxYRange(ScreenJRow->text, text_y, text_y + 24.0f);
  SetMenuNumberY(ScreenJRow->number, ScreenJRow->top + 15.0f);
  SetMenuNumberY(ScreenJRow->number + kColumnStep, ScreenJRow->top + 15.0f);
  SetMenuLabelY(ScreenJRow->label, ScreenJRow->top + 20.0f);
  SetMenuLabelY(ScreenJRow->label + kColumnStep, ScreenJRow->top + 20.0f);
  SetMenuLabelY(ScreenJRow->label + 2 * kColumnStep, ScreenJRow->top + 5.0f);
  SetMenuLabelY(ScreenJRow->label + 3 * kColumnStep, ScreenJRow->top + 5.0f);
}

// The work pointer does not change while the list runs, so it is read once per call. With every
// task entry taken the list is not opened.
void ScreenJListStart::Body(i32 cursor) {
  const i32 task = FindFreeScreenTask();
  // A failed registration returns before the work area or any shared menu state is touched.
  if (!RegisterScreenTasks(task, ScreenJListTask.pc, ScreenJListPostTask.pc)) return;
  const Ptr<ScreenJWork> work = ScreenJWorkPointer;
  work->timer_running = 0;
  work->task = task;
  work->timer_frames = 0;
  work->frames = 0;
  work->leave_frames = 0;
  work->finished = 0;
  MenuUnk4685CC = cursor;
  MenuFadeAllLists = 0;
  // The state has to be saved before it is set to 1 further down.
  work->kept_state = MenuScreenStates->unk0F;
  FillListWindows(work);
  FillRows(work);
  MenuScreenStates->unk0F = 1;
  SetScreenJRepeat();
  MenuSecondPadMode = 1;
}

void ScreenJListTask::Body(i32) {
  const Ptr<ScreenJWork> work = ScreenJWorkPointer;
  CreateListWidgets(work);
  if (work->timer_running != 0) work->timer_frames += 1;
  if (work->timer_frames == 5) {
    work->timer_running = 0;
    work->timer_frames = 0;
  }
  // Input is read before the leave request, so a press counts its first leave frame in this same
  // call.
  if (MenuInputPhase == kMenuInputOpen) TakeListInput();

  const i32 leaving = MenuLeaveRequest;
  if (leaving == kScreenJChosen) {
    work->leave_frames += 1;
    SlideScreenJRow();
    if (work->leave_frames == kScreenJLeaveFrames) {
      const u16 number = u16(u16(MenuUnk4685CC.Load()) + kMachineNumberBase);
      Assemblies[0]->battle_timer = 0;
      // The row must be stored here, before MenuUnk4685CC is set to 0 below; the other copy is
      // taken afterwards from the cursor table, which still holds it.
      MenuScreenStates->unk18[1] = MenuUnk4685CC;
      Assemblies[0]->unk22 = i16(number);
      MissionEntry = i32(i16(number));
      // Clearing the request ends the leave branch, so the row view is queued once.
      MenuLeaveRequest = 0;
      MenuUnk4685CC = 0;
      work->cancelled = 0;
      work->finished = 1;
      QueueLateCallAt(FindFreeDeferredCall(), ScreenJRowViewStart.pc, 0, 1);
      MenuScreenStates->unk18[0] = MenuCursorTable[0];
    }
  } else if (leaving == kScreenJCancelled && (work->leave_frames += 1) == kScreenJLeaveFrames) {
    MenuUnk4685CC = 0;
    MenuLeaveRequest = 0;
    work->cancelled = 1;
    work->finished = 1;
    const i32 k = FindFreeDeferredCall();
    LayoutWorkAreaSlot17();
    QueueDeferredCallAt(k, MenuScreenIEntry.pc, 0);
  }
  // The cap keeps the count from ever wrapping back to the frames on which widgets are made.
  if (work->frames < kScreenJLastFrame) work->frames += 1;
}

void ScreenJListPostTask::Body(i32) {
  // Nothing happens until the list task marks itself finished; then the four repeats set by
  // SetScreenJRepeat are cleared and both tasks go.
  if (ScreenJWorkPointer.Load()->finished == 0) return;
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  PadClearRepeat(1, 0, kMenuUp);
  PadClearRepeat(1, 0, kMenuDown);
  RemoveScreenTasks(ScreenJWorkPointer.Load()->task);
}

Ptr<ScreenJWork> LayoutWorkAreaSlot18::Body() {
  const Ptr<ScreenJWork> work =
      Ptr<ScreenJWork>(RoundUpMultiple(MenuWorkAreaTable[kScreenJSlot].Load().address, 16));
  ScreenJWorkPointer = work;
  return work;
}

}  // namespace lifted
