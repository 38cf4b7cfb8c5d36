// The loops of a mission and of a versus match, their set-up and their pacing.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/flow/match/routines.def"

}  // namespace lifted
