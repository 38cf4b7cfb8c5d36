// Helpers of the mission entities' behaviour.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/entity.h"

namespace lifted {

struct EntityRecord;
struct ModelRecord;
struct ActionEntry;
struct EntitySituation;

#include "lifted/mission/behaviour/routines.def"

}  // namespace lifted
