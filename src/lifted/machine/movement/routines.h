// How a machine moves, and the matrices that follow it.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MachineRecord;
struct MachineStateDescriptor;
struct ModelRecord;
struct ObjectRecord;
struct PoseElement;

#include "lifted/machine/movement/routines.def"

}  // namespace lifted
