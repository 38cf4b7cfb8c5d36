// The script's commands for visual effects, area effects and tasks.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

// What the angle operands are multiplied by: on an object, in the world, and for a task.
GLOBAL(0x4D8804, ObjectEffectAngleFactor, F32);
GLOBAL(0x4D8808, WorldEffectAngleFactor, F32);
GLOBAL(0x4D880C, TaskAngleFactor, F32);

#include "lifted/script/effects/routines.def"

}  // namespace lifted
