// The computer's pilots.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

GLOBAL(0x432140, PilotNumbers, i32[4]);  // Of each machine.

struct MachineRecord;

#include "lifted/pilot/steps/routines.def"

}  // namespace lifted
