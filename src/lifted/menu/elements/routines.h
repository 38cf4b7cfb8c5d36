// The 2D element menus: the element lists, the creators of the simple kinds and the element
// routines that change the GS state in the middle of a draw pass.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/elements/records.h"

namespace lifted {

#include "lifted/menu/elements/routines.def"

}  // namespace lifted
