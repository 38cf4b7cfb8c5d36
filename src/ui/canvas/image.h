// Owned pictures and their resampling. Any thread.
#pragma once

#include <vector>

#include "base/types.h"

namespace gv2::ui {

struct RgbaImage {
  i32 width = 0;
  i32 height = 0;
  std::vector<u8> rgba;  // R, G, B, A, not premultiplied, top row first. Empty: no picture.
};

// Averages areas if either side shrinks, and interpolates otherwise. Transparent pixels add no
// colour. No picture, or no size, gives no picture.
RgbaImage ScaleImage(const RgbaImage& source, i32 width, i32 height);

}  // namespace gv2::ui
