// What the pad's buttons make a machine do.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ObjectRecord;
struct PoseElement;
struct MachineRecord;

#include "lifted/machine/input/routines.def"

}  // namespace lifted
