// The script's commands that move, turn and animate the mission's objects.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

// Angles of the timed rotation: the script's unit, the bounds of a normalised angle, what brings
// an angle back within them, and one turn.
GLOBAL(0x4D879C, ScriptAngleFactor, F32);
GLOBAL(0x4D87A0, RotationUpperBound, F32);
GLOBAL(0x4D87A4, AngleXOverflowTurn, F32);
GLOBAL(0x4D87A8, RotationLowerBound, F32);
GLOBAL(0x4D87AC, AngleXUnderflowTurn, F32);
GLOBAL(0x4D87B0, AngleYOverflowTurn, F32);
GLOBAL(0x4D87B4, AngleYUnderflowTurn, F32);
GLOBAL(0x4D87B8, StepWrapTurn, F32);

GLOBAL(0x4D87DC, TweenEaseAngle, F32);  // the eased tween's angle at its end

struct ObjectRecord;

#include "lifted/script/objects/routines.def"

}  // namespace lifted
