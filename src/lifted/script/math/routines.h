// The script's calculations: functions of angles, random numbers, projections and vectors, with
// their results stored into script variables.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

struct ObjectRecord;

// The heading wrap's bounds and steps, and one turn in the angle unit of the table sine and cosine.
GLOBAL(0x4D87E0, HeadingUpperBound, F32);
GLOBAL(0x4D87E4, HeadingOverflowTurn, F32);
GLOBAL(0x4D87E8, HeadingLowerBound, F32);
GLOBAL(0x4D87EC, HeadingUnderflowTurn, F32);
GLOBAL(0x4D87F0, TableSineTurn, F32);
GLOBAL(0x4D87F4, TableCosineTurn, F32);

#include "lifted/script/math/routines.def"

}  // namespace lifted
