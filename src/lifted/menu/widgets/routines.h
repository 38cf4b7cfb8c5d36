// The menus' 3D projection, their VU1 packets and their windows.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/widgets/routines.def"

}  // namespace lifted
