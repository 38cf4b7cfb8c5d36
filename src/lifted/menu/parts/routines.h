// The tables that assign the parts of a machine.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/parts/routines.def"

}  // namespace lifted
