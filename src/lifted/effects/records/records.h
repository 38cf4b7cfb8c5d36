// The record of one spawned effect, as far as the machines' weapons read and write it.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct EffectRecord : Record {
  SIZE(0x100);
  FIELD(0x00, number, i16);           // 1 to 512; 0: free
  FIELD(0x20, definition, Ptr<u16>);  // whose first halfword is the type
  FIELD(0x80, position, Vec4);
  FIELD(0x90, angles, Vec4);
  FIELD(0xA0, growth, F32);     // 1.0 when it is spawned
  FIELD(0xC8, parameter, u32);  // of an effect of type 28
};

// The game reaches effect n at this base plus n records, so that number 0 lies before the pool.
inline constexpr i32 kEffectNumbers = 512;
GLOBAL(0x3A5080, EffectRecordsByNumber, EffectRecord[kEffectNumbers + 1]);

}  // namespace lifted
