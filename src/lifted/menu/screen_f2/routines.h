// The second part of menu screen F.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct SpotScreenWork;

#include "lifted/menu/screen_f2/routines.def"

}  // namespace lifted
