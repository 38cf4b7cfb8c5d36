// Helpers of the mission entities' behaviour.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// The arc tangent of a ratio: the results for a zero denominator, and the corrections for a
// positive one.
GLOBAL(0x4D7788, QuadrantTurnDown, F32);
GLOBAL(0x4D778C, QuadrantTurnUp, F32);
GLOBAL(0x4D7790, QuadrantVerticalDown, F32);
GLOBAL(0x4D7794, QuadrantVerticalUp, F32);

// The range of an angle difference, and what one correction takes off or adds.
GLOBAL(0x4D7798, AngleDifferenceMax, F32);
GLOBAL(0x4D779C, AngleDifferenceTurnDown, F32);
GLOBAL(0x4D77A0, AngleDifferenceMin, F32);
GLOBAL(0x4D77A4, AngleDifferenceTurnUp, F32);

#include "lifted/mission/behaviour/routines.def"

}  // namespace lifted
