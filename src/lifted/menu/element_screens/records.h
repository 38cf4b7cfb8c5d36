// The records of the submenu and of the 2D element screens.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

GLOBAL(0x4D9AD0, MenuPoseNodeCounter, i32);

}  // namespace lifted
