// Menu screen K.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/screen_k/routines.def"

}  // namespace lifted
