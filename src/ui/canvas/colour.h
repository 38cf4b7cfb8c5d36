// The two layouts of a colour. Any thread.
#pragma once

#include "base/types.h"

namespace gv2::ui {

// What drawing operations take: 0xAABBGGRR, the bytes of an RGBA image. Alpha is not premultiplied.
using Colour = u32;

// What a canvas stores and a display presents: 0xAARRGGBB.
using Pixel = u32;

constexpr Colour Rgba(u32 red, u32 green, u32 blue, u32 alpha = 255) {
  return red | green << 8 | blue << 16 | alpha << 24;
}

constexpr u32 RedOf(Colour colour) { return colour & 0xFF; }
constexpr u32 GreenOf(Colour colour) { return colour >> 8 & 0xFF; }
constexpr u32 BlueOf(Colour colour) { return colour >> 16 & 0xFF; }
constexpr u32 AlphaOf(Colour colour) { return colour >> 24; }

constexpr Colour WithAlpha(Colour colour, u32 alpha) { return (colour & 0xFFFFFF) | alpha << 24; }

// Opaque, whatever the colour's alpha.
constexpr Pixel ToPixel(Colour colour) {
  return 0xFF000000 | RedOf(colour) << 16 | GreenOf(colour) << 8 | BlueOf(colour);
}

// The colour with its alpha reduced to a coverage of 0 to 1.
constexpr Colour Covering(Colour colour, float coverage) {
  return WithAlpha(colour, static_cast<u32>(coverage * static_cast<float>(AlphaOf(colour)) + 0.5f));
}

// From `from` at t = 0 to `to` at t = 1, alpha included.
constexpr Colour Mix(Colour from, Colour to, float t) {
  const auto channel = [&](u32 (*of)(Colour)) {
    const auto a = static_cast<float>(of(from));
    const auto b = static_cast<float>(of(to));
    return static_cast<u32>(a + t * (b - a) + 0.5f);
  };
  return Rgba(channel(RedOf), channel(GreenOf), channel(BlueOf), channel(AlphaOf));
}

}  // namespace gv2::ui
