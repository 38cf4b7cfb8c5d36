// The radar, the replay HUD and the world markers.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

struct HudElementRecord;

#include "lifted/hud/markers/routines.def"

}  // namespace lifted
