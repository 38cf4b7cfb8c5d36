// What a machine does besides moving: its motions, its aiming parts and its pushes.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MachineRecord;
struct ModelPart;

#include "lifted/machine/actions/routines.def"

}  // namespace lifted
