// Menu screen T.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// The state of one of the screen's two sub-screens.
struct SubmenuScreenState : Record {
  FIELD(0x04, close_request, u8);  // Set by the sub-screen's steps.
};

GLOBAL(0x4D9D58, SubmenuScreenReadyA, i32);  // 0 until the sub-screen's first step has set it up.
GLOBAL(0x4D9D5C, SubmenuScreenStatePtrA, Ptr<SubmenuScreenState>);
GLOBAL(0x4D9D64, SubmenuScreenReadyB, i32);
GLOBAL(0x4D9D68, SubmenuScreenStatePtrB, Ptr<SubmenuScreenState>);

#include "lifted/menu/screen_t/routines.def"

}  // namespace lifted
