// Menu screens H.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/screen_h/routines.def"

}  // namespace lifted
