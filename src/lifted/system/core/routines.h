// A set-up routine of the game's core module that nothing calls: a timer's registers and, for the
// first two timers, the handler of their interrupt.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

#include "lifted/system/core/routines.def"

}  // namespace lifted
