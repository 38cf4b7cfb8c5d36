// The record of one spawned effect, as far as the machines' weapons read and write it.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct EffectRecord : Record {
  FIELD(0x80, position, Vec4);
  FIELD(0x90, angles, Vec4);
  FIELD(0xA0, growth, F32);  // 1.0 when it is spawned
};

}  // namespace lifted
