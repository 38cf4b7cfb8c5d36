// How a machine moves, and the matrices that follow it.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/machine.h"

namespace lifted {

#include "lifted/machine/movement/routines.def"

// Jump tables of the game's data that this module's routines dispatch through.
GLOBAL(0x4C9DE0, HomingAttackPhases, u32[5]);
GLOBAL(0x4C9D80, BrakeAnimationJumps, u32[16]);
GLOBAL(0x4C9DC0, SlotAttackPhases, u32[5]);
GLOBAL(0x4C9E00, Part22AnimationJumps, u32[16]);

}  // namespace lifted
