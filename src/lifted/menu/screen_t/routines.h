// Menu screen T.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/screen_t/routines.def"

}  // namespace lifted
