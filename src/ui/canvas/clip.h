// Clipping for the canvas's own operations.
#pragma once

#include <algorithm>

#include "ui/canvas/canvas.h"

namespace gv2::ui {

// Columns or rows from `begin` up to, but without, `end`.
struct Range {
  i32 begin = 0;
  i32 end = 0;

  bool Empty() const { return begin >= end; }
  size_t Size() const { return static_cast<size_t>(end - begin); }
  Range Within(Range other) const {
    return {std::max(begin, other.begin), std::min(end, other.end)};
  }
};

// What is left of `size` pixels from `start` on an axis of `limit` pixels.
inline Range Clip(i32 start, i32 size, i32 limit) {
  return {std::max(start, 0), static_cast<i32>(std::clamp<i64>(i64{start} + size, 0, limit))};
}

// Every pixel that the interval touches, and perhaps one more.
inline Range Cover(float low, float high, i32 limit) {
  return Range{Floor(low), Ceil(high) + 1}.Within({0, limit});
}

// `columns` is not empty.
inline std::span<Pixel> RunOf(UiCanvas& canvas, i32 row, Range columns) {
  return canvas.pixels.subspan(static_cast<size_t>(row) * canvas.width + columns.begin,
                               columns.Size());
}

inline float CentreOf(i32 pixel) { return static_cast<float>(pixel) + 0.5f; }

}  // namespace gv2::ui
