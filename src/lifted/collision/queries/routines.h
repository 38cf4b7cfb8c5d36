// Queries of one shape against the world's geometry.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ObjectRecord;

#include "lifted/collision/queries/routines.def"

}  // namespace lifted
