// The record of one spawned effect, as far as the machines' weapons read and write it.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct EffectRecord : Record {
  SIZE(0x100);
  FIELD(0x00, id, i16);  // Its own place in the records.
  FIELD(0x80, position, Vec4);
  FIELD(0x90, angles, Vec4);
  FIELD(0xA0, growth, F32);  // 1.0 when it is spawned
  FIELD(0xC0, target, Ptr<void>);
};

// The effects by slot; slots 1 to 512 are in use.
GLOBAL(0x3A5080, EffectRecords, EffectRecord[513]);

}  // namespace lifted
