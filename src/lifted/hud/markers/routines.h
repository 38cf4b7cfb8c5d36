// The radar, the replay HUD and the world markers.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct HudElementRecord;

#include "lifted/hud/markers/routines.def"

}  // namespace lifted
