// The console's matrix library, on VU0. The result comes first, and may be an operand too. A
// rotation or translation applies after the matrix that it is given; angles lie within -pi to pi.
//
// All but the copy, the transpose and BuildViewScreenMatrix work in vf4 to vf9 and Q, and so spoil
// the last row of the game's resident transform and its lights.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// Of t to the 9th, 7th, 5th and 3rd power in the sine of t.
GLOBAL(0x4C5030, SineCoefficients, Vec4);

#include "lifted/sdk/vu0/routines.def"

}  // namespace lifted
