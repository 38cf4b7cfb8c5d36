// Start-up code, the game's main function and the boot sequence.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/flow/boot/routines.def"

}  // namespace lifted
