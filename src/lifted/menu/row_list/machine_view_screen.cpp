// Screen J's machine view screen: one window over the menu's 3D view of the machine, closed by a
// cancel on either pad or by the 3D view itself, then back to the row view on the entry that
// opened it.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/row_list/blocks.h"
#include "lifted/menu/row_list/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

// With every task entry taken the screen is not opened.
i32 ScreenJMachineViewStart::Body(i32 entry) {
  const i32 task = FindFreeScreenTask();
  if (!RegisterScreenTasks(task, ScreenJMachineViewTask.pc, ScreenJMachineViewPostTask.pc)) {
    return task;
  }
  ScreenJView->entry = entry;
  ScreenJView->task = task;
  MenuFadeAllLists = 0;
  ScreenJView->frames = 0;
  ScreenJView->leave_frames = 0;
  ScreenJView->finished = 0;
  ItemScreenLeftByConfirm = 0;
  FillScreenJWindow(ScreenJView->window, ScreenJTitle());
  return task;
}

void ScreenJMachineViewTask::Body(i32) {
  const u32 frame = ScreenJView->frames;
  if (frame == 15) MenuInputPhase = kMenuInputOpen;
  if (frame == 5) CreateMenuWindow(ScreenJView->window);
  if (MenuInputPhase == kMenuInputOpen &&
      ((MenuInputBlock[0]->all & MenuNewPress(kMenuCircle)) != 0 ||
       (MenuInputBlock[1]->all & MenuNewPress(kMenuCircle)) != 0 || ItemScreenLeftByConfirm != 0)) {
    MenuInputPhase = kMenuInputOff;  // No sound: the 3D view plays its own when it asks to close.
    MenuLeaveRequest = kScreenJCancelled;
    MenuScreenStates->unk0F = 0;
  }
  if (MenuLeaveRequest == kScreenJCancelled &&
      (ScreenJView->leave_frames += 1) == kScreenJLeaveFrames) {
    MenuUnk4685CC = 0;
    ScreenJView->finished = 1;
    MenuLeaveRequest = 0;
    QueueLateCallAt(FindFreeDeferredCall(), ScreenJRowViewStart.pc, ScreenJView->entry, 0);
    PadClearRepeat(0, 0, kMenuUp);
    PadClearRepeat(0, 0, kMenuDown);
    PadClearRepeat(1, 0, kMenuUp);
    PadClearRepeat(1, 0, kMenuDown);
  }
  if (ScreenJView->frames < kScreenJLastFrame) ScreenJView->frames += 1;
}

void ScreenJMachineViewPostTask::Body(i32) {
  if (ScreenJView->finished != 0) RemoveScreenTasks(ScreenJView->task);
}

}  // namespace lifted
