// Whether an angle lies within a window that may be narrower on one side than on the other.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

inline bool InWindow(F32 angle, F32 positive, F32 negative) {
  if (angle >= 0.0f) return angle < positive;
  return -angle < negative;
}

}  // namespace lifted
