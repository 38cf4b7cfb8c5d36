// Fire control, targets and the lock-on reticles.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/lock_on.h"

namespace lifted {

#include "lifted/camera/fire_control/routines.def"

}  // namespace lifted
