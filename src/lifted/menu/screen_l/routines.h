// Menu screen L.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/screen_l/routines.def"

}  // namespace lifted
