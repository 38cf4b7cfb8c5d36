// Menu screen D.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MenuListParams;

#include "lifted/menu/screen_d/routines.def"

}  // namespace lifted
