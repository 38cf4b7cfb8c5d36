// The menus' 2D element screens and the submenu loop.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/elements/routines.def"

}  // namespace lifted
