// The light flare and the line between two points of the world.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/effects/flares/routines.def"

}  // namespace lifted
