// What a pilot sees: its target as it was some frames ago, the angles between them, its energy,
// its line of sight and the threats about it.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/pilot/steps/records.h"

namespace lifted {

// The turns that bring an arc tangent into the quadrant of its components, in radians.
GLOBAL(0x4D6E7C, PositiveQuadrantTurn, F32);  // taken off when both components are positive
GLOBAL(0x4D6E80, NegativeQuadrantTurn, F32);  // added when only the second is positive
GLOBAL(0x4D6E84, AngleAlongNegative, F32);    // of a first component alone, not positive
GLOBAL(0x4D6E88, AngleAlongPositive, F32);    // of a positive first component alone
// The range into which one correction brings an angle's difference.
GLOBAL(0x4D6E8C, AngleRangeTop, F32);
GLOBAL(0x4D6E90, AngleRangeTopTurn, F32);
GLOBAL(0x4D6E94, AngleRangeBottom, F32);
GLOBAL(0x4D6E98, AngleRangeBottomTurn, F32);

// Turning a heading round, to see the own machine from the target.
GLOBAL(0x4D6EE0, ReverseFromPositive, F32);  // taken off a positive heading
GLOBAL(0x4D6EE4, ReverseFromOther, F32);     // added to any other
GLOBAL(0x4D6EE8, StandingStillSpeed, F32);   // below it, the target counts as standing still

#include "lifted/pilot/perception/routines.def"

}  // namespace lifted
