// The submenu: whole menu frames, run from inside a screen's own code, with the page machine of
// the submenu's pages inside them, until its post task lets the work record go.
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// Up, down, left, right, L1 and R1 repeat while the submenu runs.
constexpr u32 kRepeatedButtons[] = {0x10, 0x40, 0x80, 0x20, 0x400, 0x800};
constexpr u32 kRepeatDelay = 20;
constexpr u32 kRepeatInterval = 10;

constexpr u32 kFrameLimit = 100000;
constexpr u32 kInputFrame = 20;   // Widgets may be closed from here on...
constexpr u32 kChoiceFrame = 45;  // ...and take buttons from here.
constexpr u32 kCornerFrame = 25;
constexpr i32 kClosingFrames = 20;

constexpr i32 kSubmenuModeAfterChoice = 2;
constexpr i32 kCornerVariant = 3;
constexpr i32 kWidgetsClosing = 5;
constexpr i32 kClosedState = 3;

constexpr i32 kDrawCentre = 2048;
constexpr i32 kWriteBackAll = 0;

void StartClosing(Ptr<SubmenuWork> work) {
  MenuInputPhase = kMenuInputOff;
  work->closing = 1;
  MenuLeaveRequest = kWidgetsClosing;
  MenuFrameReport = 1;
  MenuUnk4685C4 = 0;
  MenuScreenStates->submenu_running = 0;
}

}  // namespace

// Falls into the start with its argument as it came.
void SubmenuEnter::Body(i32 mode) {
  SaveNameSet = 0;
  SubmenuWorkPointer = MenuWorkAreaTable[kSubmenuWorkArea].Load().As<SubmenuWork>();
  SubmenuStart(mode);
}

// The task pair takes the first free entry of the screen task tables; with none free the submenu
// has nowhere to run and stops at once, rather than writing in front of the tables.
i32 SubmenuStart::Body(i32 widget_request) {
  const i32 task = FindFreeScreenTask();
  if (task < 0) {
    SubmenuWorkPointer = nullptr;
    return 1;
  }
  MenuSlotTables->screen_tasks[task] = MenuSlotRoutine(SubmenuScreenTask.pc);
  MenuSlotTables->screen_post_tasks[task] = MenuSlotRoutine(SubmenuPostTask.pc);
  const Ptr<SubmenuWork> work = SubmenuWorkPointer;
  work->unkB3 = 2;
  work->task = task;
  work->widget_request = static_cast<u8>(widget_request);
  work->frames = 0;
  work->closing = 0;
  work->closing_frames = 0;
  work->closed = 0;
  SubmenuWorkPointer.Load()->was_running = MenuScreenStates->submenu_running;
  MenuCursorTable[0] = 0;
  MenuUnk4685CC = 0;
  for (const u32 buttons : kRepeatedButtons)
    PadSetRepeat(0, 0, buttons, kRepeatDelay, kRepeatInterval);
  SubmenuPagesStarted = 0;
  MenuScreenStates->submenu_running = 1;
  SubmenuCloseRequest = 0;
  return 1;
}

// One whole menu frame a pass; the submenu's end is seen after the input and the page step, and
// before any callback pass, of the frame after the one whose post task ended it.
void SubmenuFrameLoop::Body(i32 mode) {
  SubmenuPageDrawing = mode;
  SubmenuUnk4D9ADC = 0;
  while (true) {
    LoopHead();
    MenuPollInput();
    SetupMenuViewMatrix();
    if (SubmenuUnk4D9894 == 0) {
      SubmenuPageStep();
      SubmenuPageDrawing = 1;
    }
    if (!SubmenuWorkPointer.Load()) return;
    RunMenuScreenTasks();
    RunMenuSlotUpdates();
    RunMenuSlotDraws();
    RunDeferredCalls();
    RunLateDeferredCalls();
    RunMenuSlotFinals();
    RunMenuScreenPostTasks();
    SoundTick();
    sceGsSyncPath(0, 0);
    const i32 field = GsWaitVerticalBlank(0);
    const i32 half_line = field == 0 ? 1 : 0;
    const Ptr<DrawEnvBlock> draw = MenuDisplayIndex == 1 ? MenuDisplayBuffers->packets[1]->draw
                                                         : MenuDisplayBuffers->packets[0]->draw;
    GsSetDrawOffset(draw, kDrawCentre, kDrawCentre, static_cast<i16>(half_line));
    FlushCache(kWriteBackAll);
    GsSwapDoubleBuffer(MenuDisplayBuffers, MenuDisplayIndex);
    MenuDisplayIndex = 1 - MenuDisplayIndex;
    MenuVif1Kick1();
    if (SubmenuPageDrawing != 0) {
      sceGsSyncPath(0, 0);
      SubmenuPageDrawPass(0, half_line);
      sceGsSyncPath(0, 0);
    }
    MenuVif1Kick2();
    if (SubmenuPageDrawing != 0) {
      sceGsSyncPath(0, 0);
      SubmenuPageDrawPass(1, half_line);
      sceGsSyncPath(0, 0);
    }
    MenuFrameStart();
  }
}

// Counts the frames, opens the widgets to input at fixed frames, and runs the twenty-frame
// closing once the pages ask to leave or the close request is set.
void SubmenuScreenTask::Body(i32) {
  Ptr<SubmenuWork> work = SubmenuWorkPointer;
  if (work->closing == 0) {
    const i32 mode = SubmenuKind;
    const i32 corner = SubmenuUnk4D9BA8;
    if (mode == kSubmenuModeAfterChoice) {
      if (work->widget_request != 0) {
        CreateCornerSprite(kCornerVariant);
        SubmenuWorkPointer.Load()->widget_request = 0;
      }
    } else if (corner == 0) {
      if (SubmenuPagePointer.Load()->opened_for_question == 0 && work->frames == kCornerFrame) {
        CreateCornerSprite(kCornerVariant);
      }
    }
    work = SubmenuWorkPointer;
    if (work->frames == kInputFrame) MenuInputPhase = kMenuInputCrossOnly;
    if (work->frames == kChoiceFrame && MenuLeaveRequest == 0) MenuInputPhase = kMenuInputOpen;
  }
  if (MenuInputPhase != kMenuInputOff) {
    const bool pages_leave =
        SubmenuPagesStarted != 0 && SubmenuPagePointer.Load()->leave != 0 && SubmenuUnk4D9894 == 0;
    if (pages_leave || SubmenuCloseRequest != 0) StartClosing(work);
  }
  // Counted in the frame that starts the closing too.
  if ((MenuLeaveRequest == kWidgetsClosing && SubmenuUnk4D9894 == 0) || SubmenuCloseRequest != 0) {
    work = SubmenuWorkPointer;
    const i32 counted = work->closing_frames + 1;
    work->closing_frames = counted;
    if (counted == kClosingFrames) {
      MenuUnk4685CC = kClosedState;
      MenuLeaveRequest = 0;
      work->closed = 1;
    }
  }
  if (work->frames < kFrameLimit) work->frames = work->frames + 1;
}

// Once closed: the repeats go off, the task pair goes and the work pointer is cleared, which ends
// the frame loop.
void SubmenuPostTask::Body(i32) {
  const Ptr<SubmenuWork> work = SubmenuWorkPointer;
  if (work->closed == 0) return;
  for (const u32 buttons : kRepeatedButtons) PadClearRepeat(0, 0, buttons);
  const i32 close_request = SubmenuCloseRequest;
  const i32 task = work->task;
  SubmenuWorkPointer = nullptr;
  MenuSlotTables->screen_tasks[task] = nullptr;
  MenuSlotTables->screen_post_tasks[task] = nullptr;
  if (close_request != 0) SubmenuKind = 0;
}

}  // namespace lifted
