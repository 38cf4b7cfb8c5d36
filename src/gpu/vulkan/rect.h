// A rectangle of pixels whose ends are exclusive. Any thread.
#pragma once

#include <volk.h>

#include <algorithm>

#include "base/types.h"

namespace ps2gpu::vulkan {

// Inverted ends are allowed and count as empty.
struct Rect {
  i32 x0 = 0;
  i32 y0 = 0;
  i32 x1 = 0;
  i32 y1 = 0;

  // No image is this large, so coordinates from outside can be cut to it and then scaled safely.
  static constexpr i32 kFar = 1 << 20;

  // Limits each end to kFar either way: 5000000000 becomes 1048576. Scaling such an end fits 32
  // bits up to a factor of 2047.
  static Rect Of(i64 x0, i64 y0, i64 x1, i64 y1) {
    const auto cut = [](i64 value) {
      return static_cast<i32>(std::clamp<i64>(value, -kFar, kFar));
    };
    return {cut(x0), cut(y0), cut(x1), cut(y1)};
  }
  static Rect OfSize(u32 width, u32 height) { return Of(0, 0, width, height); }

  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  u32 Width() const { return std::max(x1 - x0, 0); }
  u32 Height() const { return std::max(y1 - y0, 0); }
  // Widened first, as two sides of 2097152 would overflow 32 bits.
  u64 Area() const { return u64{Width()} * Height(); }

  // Columns 0 to 10 and 20 to 30 give 20 to 10, which is empty.
  Rect Intersection(const Rect& other) const {
    return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
            std::min(y1, other.y1)};
  }
  Rect Union(const Rect& other) const {
    // An empty operand is ignored, or a default rectangle would stretch the result to the origin.
    if (Empty() || other.Empty()) return Empty() ? other : *this;
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
            std::max(y1, other.y1)};
  }
  bool Overlaps(const Rect& other) const { return !Intersection(other).Empty(); }
  // An empty rectangle is not contained everywhere: the default one is outside 10,10 to 20,20.
  bool Contains(const Rect& other) const { return Intersection(other) == other; }

  Rect Grown(i32 margin) const { return {x0 - margin, y0 - margin, x1 + margin, y1 + margin}; }
  Rect Scaled(u32 scale) const {
    const auto s = static_cast<i32>(scale);
    return {x0 * s, y0 * s, x1 * s, y1 * s};
  }

  VkRect2D ToVulkan() const { return {{x0, y0}, {Width(), Height()}}; }

  bool operator==(const Rect&) const = default;
};

}  // namespace ps2gpu::vulkan
