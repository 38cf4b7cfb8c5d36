// The 2D element menus: the element lists, their creators and element routines, the drawing of a
// frame through GIF path 3, the image screen, the 2D element screens and the submenu loop.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/elements/records.h"

namespace lifted {

#include "lifted/menu/elements/routines.def"

}  // namespace lifted
