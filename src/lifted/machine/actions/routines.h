// What a machine does: its turns, pushes and braking.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MachineRecord;

#include "lifted/machine/actions/routines.def"

}  // namespace lifted
