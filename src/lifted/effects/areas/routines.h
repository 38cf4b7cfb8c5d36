// Effects that belong to an area of the mission's map.
#pragma once

#include "lifted/effects/areas/records.h"
#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/effects/areas/routines.def"

}  // namespace lifted
