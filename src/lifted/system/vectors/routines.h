// The game's vector and matrix library, on VU0. The result comes first, and may be an operand too:
// a routine loads all before it stores. Without "4" in its name, an operation leaves w as the first
// operand has it.
//
// Some VU0 registers are resident between calls, and callers run their own VU0 code on them:
//
//   vf1-vf4    the current transform. The Matrix routines overwrite it.
//   vf5-vf7    the directions of the three lights, transposed
//   vf8-vf11   their colours, and the ambient colour
//   vf12, vf13 in w, the offset and the scale of the linear fourth output (fog)
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// The part motions of one entity weapon.
struct WordPair : Record {
  SIZE(8);
  FIELD(0, first, u32);
  FIELD(4, second, u32);
};

#include "lifted/system/vectors/routines.def"

}  // namespace lifted
