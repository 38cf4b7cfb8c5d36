// The players' cameras: their modes, what they follow and their blends.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/camera/control/routines.def"

}  // namespace lifted
