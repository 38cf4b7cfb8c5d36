// The versus split screen's HUD: each half's radar, readouts, gauges, lamps, plates and warnings,
// and the battle time and score across the top.
#pragma once

#include "lifted/hud/versus/records.h"
#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

struct HudElementRecord;

#include "lifted/hud/versus/routines.def"

}  // namespace lifted
