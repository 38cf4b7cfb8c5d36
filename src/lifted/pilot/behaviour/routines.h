// How a pilot chooses: the factors that its scores are built from, the choice of its behaviour
// and of its weapon, and what it learns from hits.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/pilot/steps/records.h"
#include "lifted/records/mission.h"

namespace lifted {

#include "lifted/pilot/behaviour/routines.def"

}  // namespace lifted
