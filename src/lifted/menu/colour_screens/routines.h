// Menu screen D.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MenuListParams;

#include "lifted/menu/colour_screens/routines.def"

}  // namespace lifted
