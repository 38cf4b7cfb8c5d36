// The machine's weapon slots.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MachineRecord;

#include "lifted/machine/weapons/routines.def"

}  // namespace lifted
