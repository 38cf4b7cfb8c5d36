// Menu screen I.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/screen_i/routines.def"

}  // namespace lifted
