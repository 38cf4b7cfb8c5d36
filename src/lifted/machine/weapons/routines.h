// A machine's weapons: its slots, the three weapon classes, their aim and their poses.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/machine/weapons/records.h"

namespace lifted {

#include "lifted/machine/weapons/routines.def"

}  // namespace lifted
