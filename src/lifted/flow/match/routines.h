// The loops of a mission and of a versus match, their set-up, the pause check and menu, and the
// pacing of their frames.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/flow/match/routines.def"

}  // namespace lifted
