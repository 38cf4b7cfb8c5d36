// The machine view sub-screen: two windows and the menus' machine view, shown until the view has
// loaded its model and the menu takes input; then a twenty-frame closing.
#include "lifted/flow/boot/main_data.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/profile_editor/guards.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"

namespace lifted {
namespace {

// Up, down, left, right, L1 and R1 repeat while the sub-screen runs.
constexpr u32 kViewRepeatedButtons[] = {0x10, 0x40, 0x80, 0x20, 0x400, 0x800};
constexpr u32 kRepeatDelay = 20;
constexpr u32 kRepeatInterval = 10;

constexpr u32 kFrameLimit = 100000;
constexpr u32 kInputFrame = 20;
constexpr u32 kLayoutFrame = 25;
constexpr u32 kChoiceFrame = 45;
constexpr i32 kClosingFrames = 20;
constexpr i32 kLayoutWindow = 5;

constexpr i32 kLeaveOthers = 1;  // a request of other code, which also closes the sub-screen
constexpr i32 kWidgetsClosing = 5;
constexpr i32 kReturnToList = 5;
constexpr i32 kNoMissionEntry = -1;

constexpr i32 kTopWindowSlot = 10;
constexpr i32 kBottomWindowSlot = 11;

Ptr<ScreenMViewWork> View() { return MenuWindowParamArea.Load().As<ScreenMViewWork>(); }

void FillViewWindow(Ptr<MenuWindowParams> window, F32 left, F32 top, F32 right, F32 bottom,
                    i32 slot) {
  FillWindowBlock(window, {left, top, right, bottom, kWindowTeal, 0.0f, 0.0f, -1, -1, slot, -1, 0});
}

}  // namespace

// Publishes the work record and falls into the set-up, whose answer it returns.
i32 ScreenMViewEnter::Body() {
  MenuWindowParamArea = MenuWorkAreaTable[kScreenMWorkArea].Load().As<MenuWindowParams>();
  return ScreenMViewSetUp(0);
}

// Registers the task pair and lays out the two windows. With no free screen task the sub-screen
// has nowhere to run: it lets go of its work record, so that its frame loop ends after one load
// step, rather than writing in front of the tables.
i32 ScreenMViewSetUp::Body(i32) {
  const i32 task = FindFreeScreenTask();
  if (!RegisterScreenTasks(task, ScreenMViewTask.pc, ScreenMViewPostTask.pc)) {
    MenuWindowParamArea = nullptr;
    return 1;
  }
  Ptr<ScreenMViewWork> view = View();
  view->unkB2 = 2;
  view->task = task;
  view->leaving = 0;
  view->frames = 0;
  view->closing_frames = 0;
  view->done = 0;
  View()->view_open_before = MenuScreenStates->machine_view_open;
  MenuCursorTable[0] = 0;
  MenuUnk4685CC = 0;
  view = View();
  FillViewWindow(view->windows + 0, 156.0f, 24.0f, 464.0f, 40.0f, kTopWindowSlot);
  FillViewWindow(view->windows + 1, 16.0f, 408.0f, 624.0f, 424.0f, kBottomWindowSlot);
  for (const u32 buttons : kViewRepeatedButtons)
    PadSetRepeat(0, 0, buttons, kRepeatDelay, kRepeatInterval);
  MenuScreenStates->machine_view_open = 1;
  MachineViewReady = 0;
  return 1;
}

// Counts the frames: the layout window at 25, input from 20 and choices from 45. Once the menu
// takes input and the view has its model, the closing starts; twenty counted frames later the
// sub-screen is done.
i32 ScreenMViewTask::Body(i32) {
  Ptr<ScreenMViewWork> view = View();
  if (view->leaving == 0) {
    if (view->frames == kLayoutFrame) CreateCornerSprite(kLayoutWindow);
    view = View();
    if (view->frames == kInputFrame) MenuInputPhase = kMenuInputCrossOnly;
    if (view->frames == kChoiceFrame && MenuLeaveRequest == 0) MenuInputPhase = kMenuInputOpen;
  }
  if (MenuInputPhase != kMenuInputOff && MachineViewReady != 0 &&
      MachineViewWorkPointer.Load()->leave_flag != 0) {
    MenuInputPhase = kMenuInputOff;
    View()->leaving = 1;
    MenuLeaveRequest = kWidgetsClosing;
    MenuFrameReport = 1;
    MenuUnk4685C4 = 0;
    MenuScreenStates->machine_view_open = 0;
  }
  if (MenuLeaveRequest == kLeaveOthers) {
    view = View();
    const i32 counted = view->closing_frames + 1;
    view->closing_frames = counted;
    if (counted == kClosingFrames) view->done = 1;
  }
  if (MenuLeaveRequest == kWidgetsClosing) {
    view = View();
    const i32 counted = view->closing_frames + 1;
    view->closing_frames = counted;
    if (counted == kClosingFrames) {
      view->done = 1;
      if (MissionEntry == kNoMissionEntry) {
        MenuUnk4685CC = kReturnToList;
        MenuLeaveRequest = 0;
      }
    }
  }
  view = View();
  const u32 frames = view->frames;
  if (frames >= kFrameLimit) return 1;
  view->frames = frames + 1;
  return static_cast<i32>(frames + 1);
}

// Once done: the repeats go off, the work pointer is cleared, which ends the frame loop, and the
// task pair goes.
void ScreenMViewPostTask::Body(i32) {
  if (View()->done == 0) return;
  for (const u32 buttons : kViewRepeatedButtons) PadClearRepeat(0, 0, buttons);
  const i32 task = View()->task;
  MenuWindowParamArea = nullptr;
  MenuSlotTables->screen_tasks[task] = nullptr;
  MenuSlotTables->screen_post_tasks[task] = nullptr;
}

}  // namespace lifted
