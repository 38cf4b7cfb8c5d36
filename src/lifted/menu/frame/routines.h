// The menus' frame counter and 3D projection.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/frame/routines.def"

}  // namespace lifted
