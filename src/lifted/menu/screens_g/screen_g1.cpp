// Screen G1, the versus link's settings: the answer to its question about leaving the link.
#include "lifted/menu/screens_g/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

namespace {

inline constexpr i32 kLinkLeft = 3;  // The menu's result once the player has left the link.

}  // namespace

// The question's dialog calls this when it closes; only the answer 0 leaves.
void MenuScreenG1DialogCallback::Body() {
  if (DialogChoiceResult != 0) return;
  MenuResult = kLinkLeft;
  MenuInputPhase = 0;
  MenuFrameReport = 1;
  MenuUnk4685C4 = 0;
  MenuLeaveRequest = 1;
  MenuInputLock = 1;
  RequestWindowsClose(4, 4, 1);
  RequestWindowsClose(15, 34, 1);
  RequestWindowsClose(66, 66, 1);
}

}  // namespace lifted
