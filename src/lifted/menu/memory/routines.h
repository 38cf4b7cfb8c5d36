// The menu screens' own memory routines: copies and fills one element at a time.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/memory/routines.def"

}  // namespace lifted
