// How a pilot chooses: the factors that its scores are built from, the choice of its behaviour
// and of its weapon, and what it learns from hits.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/pilot/steps/records.h"
#include "lifted/records/mission.h"

namespace lifted {

// The continuations of the area edge score for the outcodes 1 to 10.
GLOBAL(0x4C9C80, AreaEdgeCaseTable, u32[10]);

// The bearings, seen from the target, at which its facing stops counting, on either side.
GLOBAL(0x4D6F24, FacingLimitA, F32);
GLOBAL(0x4D6F28, FacingLimitANegative, F32);
GLOBAL(0x4D6F30, FacingLimitB, F32);
GLOBAL(0x4D6F34, FacingLimitBNegative, F32);

#include "lifted/pilot/behaviour/routines.def"

}  // namespace lifted
