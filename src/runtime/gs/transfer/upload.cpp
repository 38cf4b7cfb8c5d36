/*
 * Unpacks a stream of words into pixels and writes them at a position that survives from one call
 * to the next. Write takes the words in chunks, Unpack splits them by pixel size, and WriteRows
 * advances column and row until the region is full. Data may therefore arrive in pieces that end
 * in the middle of a row or, at 24 bits, of a pixel.
 */
#include "runtime/gs/transfer/upload.h"

#include "runtime/gs/colour.h"

namespace ps2host::gs {
namespace {

// Splits each word into its pixels, lowest first.
template <int kPixelBits>
std::span<const u32> SplitWords(std::span<const u32> words, std::span<u32> pixels) {
  size_t count = 0;
  for (const u32 word : words) {
    for (int bit = 0; bit < 32; bit += kPixelBits) pixels[count++] = FieldOf(word, bit, kPixelBits);
  }
  return pixels.first(count);
}

}  // namespace

// False means that the last pixel was not written by this call, which includes a transfer that was
// idle or has just been ended as invalid.
bool Upload::Write(LocalMemory& memory, const Region& region, std::span<const u32> words) {
  const u32 pixel_bits = ValueBits(region.psm);
  if (region.width == 0 || region.height == 0 || pixel_bits == 0) active_ = false;

  const PixelBuffer buffer = region.Buffer();
  PixelChunk pixels;
  while (active_ && !words.empty()) {
    // Whole words need no unpacking, and so no chunks.
    const size_t count = pixel_bits == 32 ? words.size() : std::min(words.size(), kChunkWords);
    // A chunk of 64 words holds at most 512 pixels, at 4 bits each, which is just the size of
    // PixelChunk.
    if (WriteRows(memory, region, buffer, Unpack(words.first(count), pixel_bits, pixels))) {
      active_ = false;
      return true;
    }
    words = words.subspan(count);
  }
  return false;
}

std::span<const u32> Upload::Unpack(std::span<const u32> words, u32 pixel_bits,
                                    PixelChunk& pixels) {
  switch (pixel_bits) {
    case 24: return Unpack24(words, pixels);
    case 16: return SplitWords<16>(words, pixels);
    case 8: return SplitWords<8>(words, pixels);
    case 4: return SplitWords<4>(words, pixels);
    default: return words;
  }
}

// Three words make four pixels: the first gives one and leaves 8 bits, the second gives one and
// leaves 16, the third gives two and leaves none.
std::span<const u32> Upload::Unpack24(std::span<const u32> words, PixelChunk& pixels) {
  u64 bits = carry_;
  u32 bit_count = carry_bits_;
  size_t count = 0;
  for (const u32 word : words) {
    bits |= u64{word} << bit_count;
    for (bit_count += 32; bit_count >= 24; bit_count -= 24, bits >>= 24) {
      pixels[count++] = bits & kRgbMask;
    }
  }
  // Fewer than 24 bits remain, so they fit in 32 and start the next call's first pixel.
  carry_ = static_cast<u32>(bits);
  carry_bits_ = bit_count;
  return std::span(pixels).first(count);
}

// Returns true once the region's last row is complete.
bool Upload::WriteRows(LocalMemory& memory, const Region& region, const PixelBuffer& buffer,
                       std::span<const u32> pixels) {
  while (!pixels.empty()) {
    // TRXREG may have been rewritten since the last data, so the row can be overfull.
    const u32 left_in_row = region.width - std::min(column_, region.width);
    const u32 x = (region.x + column_) % kTransferExtent;
    // A row that crosses the wrap is written in two parts: x = 2040 and width 16 give 8 pixels at
    // 2040, then 8 at 0.
    const size_t count = std::min<size_t>({pixels.size(), left_in_row, kTransferExtent - x});
    buffer.WriteRow(memory, x, (region.y + row_) % kTransferExtent, pixels.first(count));
    pixels = pixels.subspan(count);
    column_ += static_cast<u32>(count);
    if (column_ < region.width) continue;
    column_ = 0;
    if (++row_ >= region.height) return true;
  }
  return false;
}

}  // namespace ps2host::gs
