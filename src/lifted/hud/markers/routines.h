// The world markers, the replay HUD and the HUD preview of the menus.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

struct HudElementRecord;

#include "lifted/hud/markers/routines.def"

}  // namespace lifted
