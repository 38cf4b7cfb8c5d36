// The mission entities' rows: lookups, flags and requests.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/entity.h"

namespace lifted {

#include "lifted/mission/entities/routines.def"

}  // namespace lifted
