// Start-up code, the game's main function and the boot sequence.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/flow/boot/routines.def"

// Jump tables of the game's data that this module's routines dispatch through.
GLOBAL(0x4C9620, StartMenuExits, u32[5]);

}  // namespace lifted
