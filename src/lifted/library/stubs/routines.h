// The executable's trivial routines, which only answer a constant or return: each body serves
// every copy of it.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/library/stubs/routines.def"

}  // namespace lifted
