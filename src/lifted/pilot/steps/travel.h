// The travel of a rate that shrinks by the same amount each frame until it would change sign.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// k(k + 1)/2 in words, halving whichever factor is even; a saturated k wraps as the console's
// words do.
inline i32 TriangleOf(i32 k) {
  const u32 next = u32(k) + 1;
  if (k & 1) return i32(u32(k) * u32(i32(next) >> 1));
  return i32(u32(k >> 1) * next);
}

// The frames it takes for the rate to use itself up.
inline i32 FramesToStop(F32 rate, F32 shrink) { return Trunc(rate / shrink); }

}  // namespace lifted
