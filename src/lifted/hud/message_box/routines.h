// The message and notice boxes, the loading screens, the map overlay, the glyph font and the text
// window.
#pragma once

#include "lifted/hud/message_box/records.h"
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

#include "lifted/hud/message_box/routines.def"

}  // namespace lifted
