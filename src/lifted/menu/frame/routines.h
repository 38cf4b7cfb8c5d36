// The menus' frame: the callback passes over the slot tables, the draw chains and their kicks, the
// controllers' reading and the input block, the message window and the versus set-up sequences.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/menu.h"

namespace lifted {

// ---- The menus' own reading of the controllers.

// 1: the first controller's events drive the menus; 2: the second's.
GLOBAL(0x4D9D74, MenuInputPort, i32);

// What the menus keep of one controller port: a hold counter per button and the key-repeat timing
// of the directions and shoulder buttons.
struct MenuInputRecord : Record {
  SIZE(0x50);
  FIELD(0x00, hold, u8[16]);     // Polls each button has been down.
  FIELD(0x30, setup_state, u8);  // The pad's setup state at the last poll; 0xFF: not ready.
  FIELD(0x40, repeat_delay, u8[8]);
  FIELD(0x48, repeat_interval, u8[8]);
};
GLOBAL(0x499010, MenuInputRecords, MenuInputRecord[2]);

#include "lifted/menu/frame/routines.def"

}  // namespace lifted
