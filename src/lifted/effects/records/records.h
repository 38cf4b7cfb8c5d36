// The record of one spawned effect, as far as the machines' weapons and the mission entities read
// and write it.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct EffectRecord : Record {
  SIZE(0x100);
  FIELD(0x00, id, i16);  // Its own place in the records.
  FIELD(0x04, state, i32);
  FIELD(0x1C, end_latch, u16);  // Set once the end has been asked for.
  FIELD(0x80, position, Vec4);
  FIELD(0x90, angles, Vec4);
  FIELD(0xA0, growth, F32);   // 1.0 when it is spawned
  FIELD(0xC8, control, i32);  // Written every frame by what carries it: 1, -1 or 0.
};

// The effect of id n is record n; ids start at 1.
GLOBAL(0x3A5080, EffectRecords, EffectRecord[513]);

}  // namespace lifted
