// The garage screen, where a machine is assembled, with its 3D preview.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/garage/routines.def"

}  // namespace lifted
