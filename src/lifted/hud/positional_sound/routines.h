// A positioned sound's volume, pan and pitch, from where it is heard and where it is.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// What ComputePositionalSound works out for a source heard from a listener.
struct PositionalSoundRecord : Record {
  SIZE(0x10);
  FIELD(0x0, volume, i32);
  FIELD(0x4, pan, i32);
  FIELD(0x8, pitch, i32);
  FIELD(0xC, distance_milli, i32);  // kept for the next call's change of distance
};

#include "lifted/hud/positional_sound/routines.def"

}  // namespace lifted
