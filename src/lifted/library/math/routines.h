// The game's mathematical library: roots and trigonometry for singles, on the console's own
// arithmetic, and for software doubles. The game calls the plain names. A "Kernel" expects an
// argument that has been checked, or reduced to [-pi/4, pi/4] as a rounded part and a tail.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MathErrorRecord : Record {
  SIZE(40);
  FIELD(0, type, i32);
  FIELD(4, name, Ptr<char>);
  FIELD(8, first_argument, F64);
  FIELD(16, second_argument, F64);
  FIELD(24, result, F64);
  FIELD(32, error_code, i32);
};

#include "lifted/library/math/routines.def"

}  // namespace lifted
