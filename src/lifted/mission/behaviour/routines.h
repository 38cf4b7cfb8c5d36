// Helpers of the mission entities' behaviour.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct EntityRecord;
struct ModelRecord;

#include "lifted/mission/behaviour/routines.def"

}  // namespace lifted
