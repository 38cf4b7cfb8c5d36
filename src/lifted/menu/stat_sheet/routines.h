// Menu screen O: the list screen and the stat sheet.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/screen_o/routines.def"

}  // namespace lifted
