// The first part of menu screen F.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/screen_f1/routines.def"

}  // namespace lifted
