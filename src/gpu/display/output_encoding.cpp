/*
 * Turns sRGB overlay pixels into the form a swapchain's images need. Each colour is made linear
 * and scaled so that full white equals paper white in nits. It is then either divided into scRGB
 * units or moved to BT.2020 and put through the PQ curve, and at last packed into 4 or 8 bytes.
 */
#include "gpu/display/output_encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace ps2gpu {
namespace {

using Colour = std::array<float, 3>;

constexpr float kScRgbUnitNits = 80;
constexpr float kPqTopNits = 10000;
constexpr std::array<Colour, 3> kBt709ToBt2020 = {{{0.627404f, 0.329282f, 0.043314f},
                                                   {0.069097f, 0.919540f, 0.011361f},
                                                   {0.016392f, 0.088013f, 0.895595f}}};

float SrgbToLinear(u32 byte) {
  // The curve is worked out once for the 256 byte values. The mask below lets callers shift a
  // channel down without clearing the bits above it.
  static const auto table = [] {
    std::array<float, 256> linear;
    for (size_t i = 0; i < linear.size(); ++i) {
      const float c = static_cast<float>(i) / 255;
      linear[i] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    return linear;
  }();
  return table[byte & 0xFF];
}

// SMPTE ST 2084.
float EncodePq(float nits) {
  const float m = std::pow(std::clamp(nits / kPqTopNits, 0.0f, 1.0f), 0.1593017578125f);
  return std::pow((0.8359375f + 18.8515625f * m) / (1 + 18.6875f * m), 78.84375f);
}

// For values from 0 to well below the largest half float. The product moves the exponent into the
// half's range, subnormals included; what is left is to round away 13 bits.
u64 ToHalf(float value) { return (std::bit_cast<u32>(value * 0x1p-112f) + 0x1000) >> 13; }

u64 EncodePixel(u32 pixel, OutputEncoding encoding, float white) {
  const Colour nits = {SrgbToLinear(pixel >> 16) * white, SrgbToLinear(pixel >> 8) * white,
                       SrgbToLinear(pixel) * white};
  const float alpha = static_cast<float>(pixel >> 24) / 255;
  const bool packed = encoding == OutputEncoding::kHdr10Packed;

  // Alpha takes the top: two bits from bit 30 when packed, so 255 becomes 3, or a half float from
  // bit 48.
  u64 encoded = packed ? static_cast<u64>(std::lround(alpha * 3)) << 30 : ToHalf(alpha) << 48;
  for (size_t i = 0; i < nits.size(); ++i) {
    const Colour& row = kBt709ToBt2020[i];
    // At a paper white of 200 nits, full white becomes 2.5 in scRGB.
    const float value = encoding == OutputEncoding::kScRgb
                            ? nits[i] / kScRgbUnitNits
                            : EncodePq(row[0] * nits[0] + row[1] * nits[1] + row[2] * nits[2]);
    // Red lands in the lowest bits, then green, then blue. EncodePq stays within 0 to 1, so a
    // packed value is at most 1023 and cannot spill into its neighbour.
    encoded |= packed ? static_cast<u64>(std::lround(value * 1023)) << (10 * i)
                      : ToHalf(value) << (16 * i);
  }
  return encoded;
}

}  // namespace

size_t BytesPerPixel(OutputEncoding encoding) {
  return encoding == OutputEncoding::kStandard || encoding == OutputEncoding::kHdr10Packed ? 4 : 8;
}

void EncodePixels(std::span<const u32> pixels, OutputEncoding encoding, float paper_white_nits,
                  u8* out) {
  if (encoding == OutputEncoding::kStandard) {
    std::memcpy(out, pixels.data(), pixels.size_bytes());
    return;
  }
  // Panels are mostly runs of one colour, and the curve is slow.
  const size_t size = BytesPerPixel(encoding);
  u64 encoded = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (i == 0 || pixels[i] != pixels[i - 1]) {
      encoded = EncodePixel(pixels[i], encoding, paper_white_nits);
    }
    // Copies the low bytes of `encoded`, which for the 4-byte form relies on a little-endian
    // machine.
    std::memcpy(out + i * size, &encoded, size);
  }
}

}  // namespace ps2gpu
