// How a machine moves, and the matrices that follow it.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ModelRecord;

struct MachineRecord;
struct MachineStateDescriptor;

#include "lifted/machine/movement/routines.def"

}  // namespace lifted
