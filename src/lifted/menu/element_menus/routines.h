// The 2D element menus: the element lists, their creators and element routines, the drawing of a
// frame through GIF path 3, the image screen, the 2D element screens and the submenu loop.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/element_menus/records.h"

namespace lifted {

#include "lifted/menu/element_menus/routines.def"

}  // namespace lifted
