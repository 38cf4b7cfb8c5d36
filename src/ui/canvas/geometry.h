// Points, rectangles and rounding for everything that the UI lays out. Any thread.
//
// Pages are designed on a reference frame of 1280 x 720 and multiplied by a scale, called `s`.
#pragma once

#include <algorithm>
#include <cmath>

#include "base/types.h"

namespace gv2::ui {

inline constexpr float kReferenceWidth = 1280;
inline constexpr float kReferenceHeight = 720;

struct UiPoint {
  float x = 0;
  float y = 0;
};

struct UiRect {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;

  bool operator==(const UiRect&) const = default;

  float Right() const { return x + w; }
  float Bottom() const { return y + h; }
  // The left and top edges belong to the rectangle, the other two do not.
  bool Contains(float px, float py) const {
    return px >= x && px < Right() && py >= y && py < Bottom();
  }
  UiRect Scaled(float s) const { return {x * s, y * s, w * s, h * s}; }
};

// Toward zero. What lies far outside any canvas, or is not a number, ends at a bound that is still
// safe to add to.
inline i32 Truncate(float value) {
  constexpr float kBound = 1 << 28;
  return static_cast<i32>(value > -kBound ? std::min(value, kBound) : -kBound);
}

inline i32 Floor(float value) { return Truncate(std::floor(value)); }
inline i32 Ceil(float value) { return Truncate(std::ceil(value)); }

// Halves go away from zero.
inline i32 Nearest(float value) { return Truncate(value + std::copysign(0.49999997f, value)); }

// A text size or a border of the reference frame in whole pixels, never below `least`.
inline i32 ScaledSize(float size, float s, i32 least) { return std::max(least, Nearest(size * s)); }

// The largest scale at which the reference frame fits.
inline float PageScale(i32 width, i32 height) {
  return std::min(static_cast<float>(width) / kReferenceWidth,
                  static_cast<float>(height) / kReferenceHeight);
}

}  // namespace gv2::ui
