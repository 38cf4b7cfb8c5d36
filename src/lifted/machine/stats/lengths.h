// Lengths as the machine code takes them: the FPU's square root, and the library's only for
// what the FPU's own cannot give.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/library/math/routines.h"

namespace lifted {

inline F32 SquareRoot(F32 x) {
  const F32 root = Sqrt(x);
  const bool not_a_number = (root.bits & 0x7F800000) == 0x7F800000 && (root.bits & 0x7FFFFF) != 0;
  return not_a_number ? FloatSquareRoot(x) : root;
}

// Of the x and z of a vector; its y never enters.
inline F32 HorizontalLength(F32 x, F32 z) { return SquareRoot(x * x + z * z); }

}  // namespace lifted
