// The answer of screen I's leave question: the answer 0 ends the menus with result 3.
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

namespace {

constexpr i32 kLeaveMenus = 0;  // The dialog's answer that leaves.
constexpr i32 kClosing = 5;     // Neither the input nor the screen's own countdown runs on.
constexpr i32 kLeftMenus = 3;
constexpr i32 kCloseWindow = 1;

}  // namespace

// Both model views fade out; the screen's windows and the corner windows of a first visit close.
void MenuScreenIDialogCallback::Body() {
  if (DialogChoiceResult != kLeaveMenus) return;
  CloseScreenModel();
  CloseScreenModelB();
  MenuInputPhase = kMenuInputOff;
  MenuLeaveRequest = kClosing;
  RequestWindowsClose(15, 24, kCloseWindow);
  RequestWindowsClose(4, 5, kCloseWindow);
  MenuResult = kLeftMenus;
  MenuFrameReport = 1;
  MenuUnk4685C4 = 0;
  MenuInputLock = 1;
}

}  // namespace lifted
