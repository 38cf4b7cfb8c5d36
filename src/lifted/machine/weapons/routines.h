// A machine's weapons: its slots, the three weapon classes, their aim and their poses.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/machine/weapons/records.h"

namespace lifted {

#include "lifted/machine/weapons/routines.def"

// Jump tables of the game's data that this module's routines dispatch through.
GLOBAL(0x4C9F10, StanceCases, u32[16]);
GLOBAL(0x4C9EF0, KindModelCases, u32[7]);
GLOBAL(0x4C9F50, PoseStartCases, u32[5]);
GLOBAL(0x4C9ED0, SlotModelCases, u32[7]);

}  // namespace lifted
