/*
 * Works out in double precision what HDR output and movie conversion should give, and compares
 * rendered bytes with it. For HDR, a pixel is made linear, scaled to nits and encoded for the
 * output, while the rendered texel is decoded to the same scale, so that the two can be compared
 * channel by channel. For movies, a frame of repeatable noise is converted here from its planes
 * and checked against the rendered RGBA. Both checks expect rows packed without padding.
 */
#include "support/display/colour_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace test {
namespace {

using ps2gpu::OutputEncoding;

double FromHalf(u16 half) {
  const int exponent = half >> 10 & 31;
  const int fraction = half & 1023;
  // 0x3C00 has exponent 15 and fraction 0: 1024 * 2^-10 = 1. Exponent 0 has no implied leading
  // 1024.
  return exponent == 0 ? std::ldexp(fraction, -24) : std::ldexp(1024 + fraction, exponent - 25);
}

Rgb Linear(u32 pixel) {
  Rgb linear;
  for (int i = 0; i < 3; ++i) {
    // Red comes first, from bits 16 to 23; the top byte is not read.
    const double c = (pixel >> (16 - 8 * i) & 0xFF) / 255.0;
    linear[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  }
  return linear;
}

// With the constants as SMPTE ST 2084 states them.
double Pq(double nits) {
  const double y = std::pow(nits / 10000, 2610.0 / 16384);
  return std::pow((3424.0 / 4096 + 2413.0 / 128 * y) / (1 + 2392.0 / 128 * y), 2523.0 / 32);
}

// With the matrix of ITU-R BT.2087.
Rgb Encode(const Rgb& nits, OutputEncoding encoding) {
  const auto [r, g, b] = nits;
  // In scRGB 1.0 stands for 80 nits, so 200 nits give 2.5.
  if (encoding == OutputEncoding::kScRgb) return {r / 80, g / 80, b / 80};
  // Each row of the matrix sums to 1, so a grey keeps equal channels. The matrix must be applied
  // to linear light, before the PQ curve.
  return {Pq(0.6274 * r + 0.3293 * g + 0.0433 * b), Pq(0.0691 * r + 0.9195 * g + 0.0114 * b),
          Pq(0.0164 * r + 0.0880 * g + 0.8956 * b)};
}

}  // namespace

Rgb DecodeTexel(const u8* texel, OutputEncoding encoding) {
  if (encoding == OutputEncoding::kHdr10Packed) {
    u32 word;
    std::memcpy(&word, texel, sizeof word);
    // Red lies in the lowest ten bits; the top two are left out.
    return {(word & 1023) / 1023.0, (word >> 10 & 1023) / 1023.0, (word >> 20 & 1023) / 1023.0};
  }
  u16 halves[3];
  std::memcpy(halves, texel, sizeof halves);
  return {FromHalf(halves[0]), FromHalf(halves[1]), FromHalf(halves[2])};
}

Rgb HdrPictureValue(u32 pixel, const ps2gpu::HdrSettings& hdr, OutputEncoding encoding) {
  const double peak = hdr.peak_nits;
  const double white = std::min<double>(hdr.paper_white_nits, peak);
  Rgb colour = Linear(pixel);
  const double y = 0.2126 * colour[0] + 0.7152 * colour[1] + 0.0722 * colour[2];
  // The highlight weight runs from 0 for black to 1 for white and rises late. With white at 200
  // and peak at 1000 nits, linear grey 0.5 has a weight of about 0.165 and comes out near 166
  // nits, while full white reaches 1000.
  const double t = std::pow(0.45 * y + 0.55 * std::ranges::max(colour), 2.6);
  const double saturation = peak > white ? 1 + 0.08 * t : 1;
  for (double& c : colour) {
    // The boost pushes channels away from the luminance, which can take one below 0: pure red
    // leaves green and blue slightly negative. Hence the clamp before encoding.
    c = std::clamp((y + (c - y) * saturation) * (white + (peak - white) * t), 0.0, peak);
  }
  return Encode(colour, encoding);
}

Rgb HdrOverlayValue(u32 pixel, const ps2gpu::HdrSettings& hdr, OutputEncoding encoding) {
  Rgb colour = Linear(pixel);
  // An overlay stays at paper white, with neither the highlight boost nor the limit to the peak.
  for (double& c : colour) c *= hdr.paper_white_nits;
  return Encode(colour, encoding);
}

ps2gpu::Picture ColourSamples(ps2gpu::Size size) {
  std::vector<u32> pixels = {0xFF0000, 0x00FF00, 0x0000FF};
  // 86 greys, which with the three primaries make 89 chosen pixels; a smaller picture loses the
  // last of them.
  for (u32 grey = 0; grey <= 255; grey += 3) pixels.push_back(grey * 0x010101);
  // A fixed seed gives the same picture on each run.
  std::mt19937 random(7);
  while (pixels.size() < size.area()) pixels.push_back(random());
  pixels.resize(size.area());
  for (u32& pixel : pixels) pixel |= 0xFF000000;
  std::ranges::reverse(pixels);  // The chosen ones lie at the bottom, clear of an overlay.
  return {pixels, size};
}

void ExpectHdrComposition(const std::vector<u8>& texels, const ps2gpu::Picture& picture,
                          const ps2gpu::Picture& overlay, const ps2gpu::HdrSettings& hdr,
                          OutputEncoding encoding) {
  const bool packed = encoding == OutputEncoding::kHdr10Packed;
  const u8* texel = texels.data();
  for (i32 y = 0; y < picture.size.height; ++y) {
    for (i32 x = 0; x < picture.size.width; ++x, texel += BytesPerPixel(encoding)) {
      // The overlay lies at the top left and replaces the picture there, without blending.
      const bool covered = x < overlay.size.width && y < overlay.size.height;
      const u32 pixel = covered ? overlay.At(x, y) : picture.At(x, y);
      const Rgb expected = (covered ? HdrOverlayValue : HdrPictureValue)(pixel, hdr, encoding);
      const Rgb actual = DecodeTexel(texel, encoding);
      for (int i = 0; i < 3; ++i) {
        // A step of rounding and one of dither, which black does not get; or a half float's.
        const double steps = pixel == 0xFF000000 ? 0.1 : covered ? 1 : 2;
        // A packed channel has 1023 steps, so a tenth of one makes black land on code 0 exactly.
        // Half floats get a relative tolerance, with a small floor for values near 0.
        const double tolerance = packed ? steps / 1023 : 0.002 * expected[i] + 1e-5;
        ASSERT_NEAR(actual[i], expected[i], tolerance) << std::hex << pixel << " channel " << i;
      }
    }
  }
}

// Rows are seven bytes longer than the picture is wide and the noise fills those too, so a reader
// that takes the width for the pitch gets wrong pixels. The chroma planes have the same pitch and
// size, though only their top left quarter is sampled.
TestMovieFrame::TestMovieFrame(ps2gpu::Size size) : size_(size), pitch_(size.width + 7) {
  std::mt19937 random(11);
  for (std::vector<u8>& plane : planes_) {
    plane.resize(size_t{pitch_} * size.height);
    std::ranges::generate(plane, [&] { return static_cast<u8>(random()); });
  }
}

ps2gpu::VideoFrame TestMovieFrame::frame() const {
  // These point into this object's planes, so it must outlive the use of the frame.
  return {planes_[0].data(),
          pitch_,
          planes_[1].data(),
          planes_[2].data(),
          pitch_,
          static_cast<u32>(size_.width),
          static_cast<u32>(size_.height)};
}

double TestMovieFrame::Chroma(size_t plane, i32 x, i32 y, bool nearest) const {
  // An odd size rounds up: 5 pixels have 3 chroma samples.
  const i32 width = (size_.width + 1) / 2;
  const i32 height = (size_.height + 1) / 2;
  const auto at = [&](double column, double row) -> double {
    return planes_[plane][std::clamp<i32>(row, 0, height - 1) * pitch_ +
                          std::clamp<i32>(column, 0, width - 1)];
  };
  if (nearest) return at(x / 2, y / 2);
  // Maps pixel centres to sample centres. At width 8, pixel 1 falls at 0.25, three parts column 0
  // and one part column 1; pixel 0 falls at -0.25, where the clamp repeats the edge.
  const double u = (x + 0.5) / size_.width * width - 0.5;
  const double v = (y + 0.5) / size_.height * height - 0.5;
  const double left = std::floor(u);
  const double top = std::floor(v);
  return std::lerp(std::lerp(at(left, top), at(left + 1, top), u - left),
                   std::lerp(at(left, top + 1), at(left + 1, top + 1), u - left), v - top);
}

void TestMovieFrame::ExpectConversion(const std::vector<u8>& rgba, bool nearest_chroma) const {
  // Samplers interpolate with eight bits of weight, and may round the result to eight bits too.
  const double tolerance = nearest_chroma ? 0.51 : 5;
  const u8* pixel = rgba.data();
  for (i32 y = 0; y < size_.height; ++y) {
    for (i32 x = 0; x < size_.width; ++x, pixel += 4) {
      // The factors are in 64ths, and luma of 16 or less counts as black: luma 235 with neutral
      // chroma gives 219 * 74.5 / 64, about 255.
      const double luma = std::max(planes_[0][y * pitch_ + x] - 16, 0) * 74.5;
      const double cb = Chroma(1, x, y, nearest_chroma) - 128;
      const double cr = Chroma(2, x, y, nearest_chroma) - 128;
      const Rgb sixty_fourths = {luma + 102 * cr, luma - 52 * cr - 25 * cb, luma + 129 * cb};
      for (int i = 0; i < 3; ++i) {
        ASSERT_NEAR(pixel[i], std::clamp(sixty_fourths[i] / 64, 0.0, 255.0), tolerance)
            << "at " << x << "," << y << " channel " << i;
      }
    }
  }
}

}  // namespace test
