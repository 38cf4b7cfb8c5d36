// The record of one spawned effect, as far as the machines' weapons and the mission entities read
// and write it.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct EffectRecord : Record {
  SIZE(0x100);
  // Pool index + 1 (1 to 512) while in use, 0 when free; others keep it as the effect's handle.
  FIELD(0x00, tag, i16);
  FIELD(0x04, lifetime, i32);         // further pool updates
  FIELD(0x1C, state, u16);            // 0 running, 1 end requested, 2 ending
  FIELD(0x20, definition, Ptr<u16>);  // whose first halfword is the type
  FIELD(0x80, position, Vec4);
  FIELD(0x90, angles, Vec4);
  FIELD(0xA0, growth, F32);        // 1.0 when it is spawned
  FIELD(0xC0, target, Ptr<void>);  // type-specific: what a following effect follows
  // Type-specific: the parameter of an effect of type 28; the control word (1, -1 or 0) that the
  // carrier of a task-holding effect writes every frame.
  FIELD(0xC8, type_word, i32);
};

// The game reaches the effect of tag n at this base plus n records, so that tag 0 lies before the
// pool.
inline constexpr i32 kEffectTags = 512;
GLOBAL(0x3A5080, EffectRecordsByTag, EffectRecord[kEffectTags + 1]);

}  // namespace lifted
