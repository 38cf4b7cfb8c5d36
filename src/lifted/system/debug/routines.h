// The testers' tools: a HUD element editor and a pair of tuning floats worked with the second
// controller's buttons while the game runs.
#pragma once

#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/kit.h"

namespace lifted {

// Only the first 33 elements can be edited.
inline constexpr i32 kEditableHudElements = 33;
GLOBAL(0x4D9DC4, HudEditIndex, i32);
GLOBAL(0x4DA310, HudEditPointer, Ptr<HudElementRecord>);

GLOBAL(0x43E780, TuningFirst, F32);   // 100.0 to 500.0
GLOBAL(0x43E788, TuningSecond, F32);  // 50.0 to 200.0

#include "lifted/system/debug/routines.def"

}  // namespace lifted
