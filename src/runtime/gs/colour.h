// Colours as the GS computes with them, and their narrow forms in memory. Pure; any thread.
#pragma once

#include "runtime/gs/registers/texture.h"

namespace ps2host::gs {

inline constexpr u32 kRgbMask = 0x00FFFFFF;
inline constexpr u32 kAlphaMask = 0xFF000000;
// The alpha that stands for 1.
inline constexpr i32 kFullAlpha = 0x80;

// Four channels with room for the arithmetic of texturing and blending.
struct Colour {
  i32 r = 0;
  i32 g = 0;
  i32 b = 0;
  i32 a = 0;

  // From a word with red in its low byte.
  static constexpr Colour Unpack(u32 rgba) {
    const auto byte = [rgba](int index) { return static_cast<i32>(FieldOf(rgba, 8 * index, 8)); };
    return {byte(0), byte(1), byte(2), byte(3)};
  }
  // Keeps the low 8 bits of each channel.
  constexpr u32 Pack() const {
    const auto byte = [](i32 channel) { return static_cast<u32>(channel) & 0xFF; };
    return byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24;
  }
};

// The colour whose every channel is `combine` of that channel of each of `colours`.
template <typename Combine, typename... Colours>
[[gnu::always_inline]] constexpr Colour EachChannel(Combine combine, const Colours&... colours) {
  return {combine(colours.r...), combine(colours.g...), combine(colours.b...),
          combine(colours.a...)};
}

// The same for red, green and blue, with the given alpha.
template <typename Combine, typename... Colours>
[[gnu::always_inline]] constexpr Colour EachRgb(i32 alpha, Combine combine,
                                                const Colours&... colours) {
  return {combine(colours.r...), combine(colours.g...), combine(colours.b...), alpha};
}

inline constexpr u32 kAlphaBit16 = 0x8000;

// Red, green and blue of a 16-bit pixel, eight bits each.
constexpr u32 WidenRgb16(u32 pixel) {
  return FieldOf(pixel, 0, 5) << 3 | FieldOf(pixel, 5, 5) << 11 | FieldOf(pixel, 10, 5) << 19;
}

constexpr u32 NarrowTo16(u32 rgba) {
  return FieldOf(rgba, 3, 5) | FieldOf(rgba, 11, 5) << 5 | FieldOf(rgba, 19, 5) << 10 |
         FieldOf(rgba, 31, 1) << 15;
}

// A 24-bit texel or CLUT entry with the alpha that TEXA gives it.
constexpr u32 Expand24(u32 rgb, const Texa& texa) {
  return texa.aem && rgb == 0 ? 0 : rgb | texa.ta0 << 24;
}

// A 16-bit texel or CLUT entry with the alpha that TEXA gives it.
constexpr u32 Expand16(u32 pixel, const Texa& texa) {
  if ((pixel & kAlphaBit16) != 0) return WidenRgb16(pixel) | texa.ta1 << 24;
  return texa.aem && pixel == 0 ? 0 : WidenRgb16(pixel) | texa.ta0 << 24;
}

}  // namespace ps2host::gs
