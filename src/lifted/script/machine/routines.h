// The script's commands on the machine of the player that the scripts address.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

struct MachineRecord;

#include "lifted/script/machine/routines.def"

}  // namespace lifted
