// How screen H1 ends: its post task takes it down once it has handed over to screen H2, and the
// answer 0 of its leave dialog ends the menus with result 3.
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/two_player_battle/records.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

constexpr i32 kLeaveMenus = 0;  // The dialog's answer that leaves.
constexpr i32 kClosing = 5;
constexpr i32 kLeftMenus = 3;
constexpr i32 kCloseWindow = 1;

}  // namespace

// The four directions that the entry repeats, on both pads.
void MenuScreenH1PostTask::Body(i32) {
  if (ScreenH1WorkPointer.Load()->handed_over == 0) return;
  for (const i32 port : {0, 1}) {
    for (const u32 button : {0x10u, 0x40u, 0x20u, 0x80u}) PadClearRepeat(port, 0, button);
  }
  RemoveScreenTasks(ScreenH1WorkPointer.Load()->task_index);
}

void MenuScreenH1DialogCallback::Body() {
  if (DialogChoiceResult != kLeaveMenus) return;
  MenuLeaveRequest = kClosing;
  MenuResult = kLeftMenus;
  MenuInputPhase = kMenuInputOff;
  MenuFrameReport = 1;
  MenuUnk4685C4 = 0;
  MenuInputLock = 1;
  RequestWindowsClose(4, 4, kCloseWindow);
  RequestWindowsClose(15, 35, kCloseWindow);
  RequestWindowsClose(66, 66, kCloseWindow);
}

}  // namespace lifted
