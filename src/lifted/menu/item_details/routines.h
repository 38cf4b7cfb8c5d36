// Menu screen P: the detail screen.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/screen_p/routines.def"

}  // namespace lifted
