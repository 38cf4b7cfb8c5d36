// What a machine does beyond moving: hits, damage, the control lock, the set-up and part actions.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MachineRecord;

#include "lifted/machine/actions/routines.def"

}  // namespace lifted
