// Menu screen D, the colour screens: the two-choice prompt D1, screen D2's colour pages and its
// ten-row menu with the machine's model, and the colour presets.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MenuListParams;

#include "lifted/menu/colour_screens/routines.def"

}  // namespace lifted
