// The movie player.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/system/movie/routines.def"

}  // namespace lifted
