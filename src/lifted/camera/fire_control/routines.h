// Fire control, targets and the lock-on reticles.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct WeaponItemRecord;

#include "lifted/camera/fire_control/routines.def"

}  // namespace lifted
