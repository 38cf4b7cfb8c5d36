// The mission's own routines of each frame, and which objects lie near the players.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct CameraRecord;

#include "lifted/mission/runtime/routines.def"

}  // namespace lifted
