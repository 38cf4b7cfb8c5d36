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
// 1: the first controller's events drive the menus; 2: the second's.
GLOBAL(0x4D9D74, MenuInputPort, i32);

// What the menus keep of one controller port: a hold counter per button and the key-repeat timing
// of the directions and shoulder buttons.
struct MenuInputRecord : Record {
  SIZE(0x50);
  FIELD(0x00, hold, u8[16]);     // Polls the button has been down, in the order of kMenuButtons.
  FIELD(0x30, setup_state, u8);  // The pad's setup state at the last poll; 0xFF: not ready.
  FIELD(0x40, repeat_delay, u8[8]);
  FIELD(0x48, repeat_interval, u8[8]);
};
GLOBAL(0x499010, MenuInputRecords, MenuInputRecord[2]);

#include "lifted/menu/screen_t/routines.def"

}  // namespace lifted
