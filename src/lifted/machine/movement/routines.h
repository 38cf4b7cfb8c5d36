// How a machine moves, and the matrices that follow it.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/machine.h"

namespace lifted {

#include "lifted/machine/movement/routines.def"

}  // namespace lifted
