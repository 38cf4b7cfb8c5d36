// The machine's weapon slots and the effects mounted on its parts.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/machine.h"

namespace lifted {

#include "lifted/machine/weapons/routines.def"

}  // namespace lifted
