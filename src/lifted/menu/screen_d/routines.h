// A front-end menu screen: the machine's palettes built from its colours.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MachineColours;

#include "lifted/menu/screen_d/routines.def"

}  // namespace lifted
