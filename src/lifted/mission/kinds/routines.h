// The mission entities kind by kind: their constructors, their states and frames, how they choose
// targets, actions and weapons, how they steer, and how they end.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/mission/entities/routines.h"

namespace lifted {

#include "lifted/mission/kinds/routines.def"

}  // namespace lifted
