// Effects that belong to an area of the mission's map.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct AreaEffect;

#include "lifted/effects/areas/routines.def"

}  // namespace lifted
