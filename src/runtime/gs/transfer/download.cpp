/*
 * Packs a region's pixels into bytes, which Read then hands out in quadwords from a moving
 * position until the last one empties the buffer.
 */
#include "runtime/gs/transfer/download.h"

namespace ps2host::gs {

void Download::Prepare(const LocalMemory& memory, const Region& region) {
  Clear();
  const PixelBuffer buffer = region.Buffer();
  const u32 pixel_bits = ValueBits(region.psm);
  u64 bits = 0;
  u32 bit_count = 0;
  region.ForEachPixel([&](u32 x, u32 y) {
    // Pixels are packed lowest bits first, so of two 4-bit pixels the first takes the low half of
    // the byte.
    bits |= u64{buffer.Read(memory, x, y)} << bit_count;
    for (bit_count += pixel_bits; bit_count >= 8; bit_count -= 8, bits >>= 8) {
      bytes_.push_back(static_cast<u8>(bits));
    }
  });
  if (bit_count != 0) bytes_.push_back(static_cast<u8>(bits));
  // 20 bytes become (20 + 15) / 16 * 16 = 32; without the padding QuadwordsLeft() would not count
  // the last 4.
  bytes_.resize((bytes_.size() + kQuadwordBytes - 1) / kQuadwordBytes * kQuadwordBytes);
}

size_t Download::Read(std::span<u8> destination) {
  // A destination of 40 bytes takes at most 2 quadwords; its last 8 bytes become zero.
  const size_t quadwords = std::min(destination.size() / kQuadwordBytes, QuadwordsLeft());
  const std::span<const u8> data = std::span(bytes_).subspan(position_, quadwords * kQuadwordBytes);
  std::fill(std::copy(data.begin(), data.end(), destination.begin()), destination.end(), u8{0});
  position_ += data.size();
  if (QuadwordsLeft() == 0) Clear();
  return quadwords;
}

void Download::Clear() {
  bytes_.clear();
  position_ = 0;
}

}  // namespace ps2host::gs
