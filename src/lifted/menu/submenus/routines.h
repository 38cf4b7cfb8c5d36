// The submenus' widgets: windows, text boxes and paged messages, set up, animated and drawn into
// the 2D packet double buffer.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/submenus/records.h"

namespace lifted {

#include "lifted/menu/submenus/routines.def"

}  // namespace lifted
