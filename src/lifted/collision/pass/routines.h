// The collision pass of each frame.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/collision/pass/routines.def"

}  // namespace lifted
