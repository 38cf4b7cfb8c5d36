// The script's calculations: functions of angles, random numbers, projections and vectors, with
// their results stored into script variables.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

#include "lifted/script/math/routines.def"

}  // namespace lifted
