/*
 * Blends colours over runs of pixels, four at a time, and leaves the last one to three pixels to
 * BlendPixel. The three entry points differ in where a pixel's alpha comes from: the colour, the
 * colour scaled by coverage, or the source image. They bring it into all four bytes of each pixel
 * for Blend, which widens the channels to 16 bits, mixes and rounds them as BlendPixel does, and
 * packs them again.
 */
#include "ui/canvas/blend.h"

#include <smmintrin.h>

#include <cstring>

namespace gv2::ui {
namespace {

using Quad = __m128i;  // Four pixels, or eight of their channels in 16 bits each.
constexpr size_t kQuad = 4;

Quad Load(const void* from) { return _mm_loadu_si128(static_cast<const Quad*>(from)); }
void Store(void* to, Quad quad) { _mm_storeu_si128(static_cast<Quad*>(to), quad); }
Quad Repeat(u32 word) { return _mm_set1_epi32(static_cast<i32>(word)); }
Quad LowChannels(Quad pixels) { return _mm_unpacklo_epi8(pixels, _mm_setzero_si128()); }
Quad HighChannels(Quad pixels) { return _mm_unpackhi_epi8(pixels, _mm_setzero_si128()); }

u32 LoadWord(const u8* from) {
  u32 word;
  std::memcpy(&word, from, sizeof word);
  return word;
}

// (value + 127) / 255. The reciprocal is exact for every 16-bit dividend.
Quad RoundedOver255(Quad value) {
  const Quad dividend = _mm_add_epi16(value, _mm_set1_epi16(127));
  return _mm_srli_epi16(_mm_mulhi_epu16(dividend, _mm_set1_epi16(static_cast<i16>(0x8081))), 7);
}

Quad MixChannels(Quad under, Quad over, Quad alpha) {
  const Quad rest = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  // The two weights add up to 255, so the sum is at most 255 * 255 = 65025 and fits in 16 bits.
  // Under 100, over 200 and alpha 51 give 20400 + 10200 = 30600, which becomes 120.
  return RoundedOver255(_mm_add_epi16(_mm_mullo_epi16(under, rest), _mm_mullo_epi16(over, alpha)));
}

// `alpha` has each pixel's alpha in all four of its bytes.
inline Quad Blend(Quad under, Quad over, Quad alpha) {
  const Quad mixed =
      _mm_packus_epi16(MixChannels(LowChannels(under), LowChannels(over), LowChannels(alpha)),
                       MixChannels(HighChannels(under), HighChannels(over), HighChannels(alpha)));
  // At alpha 0 the mix already returns the old channels, but the pixel's top byte must not be
  // forced to 0xFF, so those pixels are left out of the OR.
  const Quad untouched = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
  return _mm_or_si128(mixed, _mm_andnot_si128(untouched, Repeat(0xFF000000)));
}

// Byte `first` of the source into all of pixel 0, the byte `step` further into pixel 1, and so on.
Quad Spread(Quad source, u32 first, u32 step) {
  const auto byte = [&](u32 pixel) {
    // The multiplication repeats the index in all four bytes: with first 3 and step 4, pixel 2
    // gets 0x0B0B0B0B, which is byte 11 four times.
    return static_cast<i32>((first + pixel * step) * 0x01010101);
  };
  return _mm_shuffle_epi8(source, _mm_setr_epi32(byte(0), byte(1), byte(2), byte(3)));
}

}  // namespace

void BlendSolid(std::span<Pixel> run, Colour colour) {
  if (AlphaOf(colour) == 0) return;
  const Quad over = Repeat(ToPixel(colour));
  size_t i = 0;
  // At full alpha nothing of the old pixel remains, so it need not be loaded.
  if (AlphaOf(colour) == 255) {
    for (; i + kQuad <= run.size(); i += kQuad) Store(&run[i], over);
  } else {
    const Quad alpha = Repeat(AlphaOf(colour) * 0x01010101);
    for (; i + kQuad <= run.size(); i += kQuad) Store(&run[i], Blend(Load(&run[i]), over, alpha));
  }
  for (; i < run.size(); ++i) BlendPixel(run[i], colour);
}

void BlendCoverage(std::span<Pixel> run, const u8* coverage, Colour colour) {
  const Quad over = Repeat(ToPixel(colour));
  const Quad opacity = _mm_set1_epi16(static_cast<i16>(AlphaOf(colour)));
  size_t i = 0;
  for (; i + kQuad <= run.size(); i += kQuad) {
    const u32 four = LoadWord(coverage + i);
    if (four == 0) continue;
    // Rounded as in the tail loop below: coverage 128 with alpha 200 gives 100. Coverage 1 with
    // alpha 100 rounds to 0 and leaves the pixel untouched.
    const Quad alphas = RoundedOver255(_mm_mullo_epi16(LowChannels(Repeat(four)), opacity));
    // The alphas are 16-bit values here, so their low bytes lie 2 apart.
    Store(&run[i], Blend(Load(&run[i]), over, Spread(alphas, 0, 2)));
  }
  for (; i < run.size(); ++i) {
    BlendPixel(run[i], WithAlpha(colour, (coverage[i] * AlphaOf(colour) + 127) / 255));
  }
}

void BlendRgba(std::span<Pixel> run, const u8* rgba) {
  // A pixel has blue in its lowest byte and red in its third, the reverse of the source; alpha
  // stays in place.
  const Quad swap_red_and_blue =
      _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
  size_t i = 0;
  for (; i + kQuad <= run.size(); i += kQuad) {
    const Quad source = Load(rgba + i * sizeof(Colour));
    const Quad over = _mm_shuffle_epi8(source, swap_red_and_blue);
    Store(&run[i], Blend(Load(&run[i]), over, Spread(source, 3, 4)));
  }
  for (; i < run.size(); ++i) BlendPixel(run[i], LoadWord(rgba + i * sizeof(Colour)));
}

}  // namespace gv2::ui
