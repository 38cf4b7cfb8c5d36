// Pictures in the CPU's memory.
#pragma once

#include <cstddef>
#include <vector>

#include "base/types.h"

namespace ps2gpu {

struct Size {
  i32 width = 0;
  i32 height = 0;

  static constexpr Size Of(u32 width, u32 height) {
    return {static_cast<i32>(width), static_cast<i32>(height)};
  }

  constexpr bool empty() const { return width <= 0 || height <= 0; }
  constexpr size_t area() const {
    return empty() ? 0 : static_cast<size_t>(width) * static_cast<size_t>(height);
  }
  constexpr bool FitsIn(Size outer) const { return width <= outer.width && height <= outer.height; }
  bool operator==(const Size&) const = default;
};

struct Rect {
  i32 left = 0;
  i32 top = 0;
  i32 width = 0;
  i32 height = 0;

  constexpr Size size() const { return {width, height}; }
  constexpr i32 right() const { return left + width; }
  constexpr i32 bottom() const { return top + height; }
  bool operator==(const Rect&) const = default;
};

// The part of `rect` inside an area whose corner is at (0, 0). It may be empty.
Rect Clip(Rect rect, Size area);

// Pixels 0xAARRGGBB in rows from the top.
struct Picture {
  std::vector<u32> pixels;
  Size size;

  static Picture Filled(Size size, u32 colour) {
    return {std::vector<u32>(size.area(), colour), size};
  }

  // It has an area and the pixels to cover it.
  bool complete() const { return !size.empty() && pixels.size() >= size.area(); }
  u32 At(i32 x, i32 y) const { return pixels[static_cast<size_t>(y * size.width + x)]; }
  // What lies outside the picture is left out.
  void Fill(Rect rect, u32 colour);
};

// A planar 4:2:0 movie frame that somebody else owns.
struct VideoFrame {
  struct Plane {
    const u8* samples;
    u32 pitch;
    Size size;
  };

  VideoFrame(const u8* y, u32 y_pitch, const u8* cb, const u8* cr, u32 chroma_pitch, u32 width,
             u32 height)
      : planes{{y, y_pitch, Size::Of(width, height)},
               {cb, chroma_pitch, Size::Of((width + 1) / 2, (height + 1) / 2)},
               {cr, chroma_pitch, Size::Of((width + 1) / 2, (height + 1) / 2)}} {}

  Size size() const { return planes[0].size; }
  bool complete() const {
    return size().width > 1 && size().height > 1 && planes[0].samples && planes[1].samples &&
           planes[2].samples;
  }

  Plane planes[3];  // Y, Cb, Cr.
};

}  // namespace ps2gpu
