// The radar's contents: what a player's radar shows, and its blips and area boxes drawn over
// the radar widget.
#pragma once

#include "lifted/hud/radar/records.h"
#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

struct HudElementRecord;

#include "lifted/hud/radar/routines.def"

}  // namespace lifted
