// The one blending rule of the UI, for a pixel and for runs of them. Any thread.
//
// The runs work on four pixels at a time and give exactly what BlendPixel gives.
#pragma once

#include <span>

#include "ui/canvas/colour.h"

namespace gv2::ui {

// Alpha 0 leaves the pixel as it is; any other makes it opaque.
inline void BlendPixel(Pixel& pixel, Colour colour) {
  const u32 alpha = AlphaOf(colour);
  if (alpha == 0) return;
  const auto mix = [&](int shift, u32 source) {
    return ((pixel >> shift & 0xFF) * (255 - alpha) + source * alpha + 127) / 255 << shift;
  };
  pixel = 0xFF000000 | mix(16, RedOf(colour)) | mix(8, GreenOf(colour)) | mix(0, BlueOf(colour));
}

void BlendSolid(std::span<Pixel> run, Colour colour);

// Each pixel with the colour's alpha times its byte of `coverage` over 255.
void BlendCoverage(std::span<Pixel> run, const u8* coverage, Colour colour);

// Each pixel with its own colour, given as the bytes R, G, B, A.
void BlendRgba(std::span<Pixel> run, const u8* rgba);

inline void BlendColours(std::span<Pixel> run, const Colour* colours) {
  BlendRgba(run, reinterpret_cast<const u8*>(colours));
}

}  // namespace gv2::ui
