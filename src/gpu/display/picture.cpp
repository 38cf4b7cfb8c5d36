/*
 * Cuts rectangles to an area's bounds, so that filling a picture touches only rows and columns
 * within its size. A rectangle wholly outside comes out with a width or height of 0 or less, which
 * counts as empty.
 */
#include "gpu/display/picture.h"

#include <algorithm>

namespace ps2gpu {

Rect Clip(Rect rect, Size area) {
  const i32 left = std::max(rect.left, 0);
  const i32 top = std::max(rect.top, 0);
  return {left, top, std::min(rect.right(), area.width) - left,
          std::min(rect.bottom(), area.height) - top};
}

void Picture::Fill(Rect rect, u32 colour) {
  rect = Clip(rect, size);
  if (rect.size().empty()) return;
  for (i32 y = rect.top; y < rect.bottom(); ++y) {
    std::fill_n(pixels.begin() + y * size.width + rect.left, rect.width, colour);
  }
}

}  // namespace ps2gpu
