// The menus' screens.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/screens/routines.def"

}  // namespace lifted
