// The pilots' random chances, a draw of 16 bits as a fraction in [0, 1), and their comparisons
// of angles: both in doubles.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/soft_float/routines.h"

namespace lifted {

inline constexpr F64 kOneIn65536 = 1.0 / 65536.0;

// One draw; then its widening and its scaling, in that order.
inline F64 DrawFraction() {
  const u32 drawn = u32(RandomNext()) & 0xFFFF;
  return DoubleMultiply(FloatToDouble(ToFloat(i32(drawn))), kOneIn65536);
}

// The size of a value, in doubles as the game compares its angles and limits.
inline F64 Magnitude(F32 value) {
  F64 size = FloatToDouble(value);
  if (DoubleCompare(size, 0.0) < 0) size = DoubleSubtract(0.0, size);
  return size;
}

// Whether the size of an angle is below a limit.
inline bool SizeBelow(F32 angle, F64 limit) { return DoubleCompare(Magnitude(angle), limit) < 0; }

// The same with a limit that is a single, widened after the size is taken.
inline bool SizeBelow(F32 angle, F32 limit) {
  const F64 size = Magnitude(angle);
  return DoubleCompare(size, FloatToDouble(limit)) < 0;
}

}  // namespace lifted
