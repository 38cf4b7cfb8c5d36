#include "runtime/gs/memory/pixel_buffer.h"

#include <array>
#include <bit>
#include <cstring>

namespace ps2host::gs {
namespace {

constexpr u8 FieldShift(Psm psm) {
  if (psm == Psm::kT8H || psm == Psm::kT4HL) return 24;
  return psm == Psm::kT4HH ? 28 : 0;
}

// One row of a 32-bit or 16-bit block fills four pairs of words, four words apart. That is what
// lets a whole block row be stored without looking up each pixel.
constexpr u32 kWordsPerBlockRow = 8;
constexpr u32 WordOfBlockRow(u32 index) { return index / 2 * 4 + index % 2; }

constexpr bool RowsAreRegular(Layout layout) {
  const PageGeometry size = GeometryOf(layout);
  for (u32 y = 0; y < size.block_height; ++y) {
    for (u32 x = 0; x < size.block_width; ++x) {
      const u32 expected = WordOfBlockRow(x % kWordsPerBlockRow) * 32 + x / kWordsPerBlockRow * 16;
      if (BitInPage(layout, x, y) != BitInPage(layout, 0, y) + expected) return false;
    }
  }
  return true;
}
static_assert(RowsAreRegular(Layout::kCt32) && RowsAreRegular(Layout::kZ32) &&
              RowsAreRegular(Layout::kCt16) && RowsAreRegular(Layout::kCt16S) &&
              RowsAreRegular(Layout::kZ16) && RowsAreRegular(Layout::kZ16S));

// `values[at]` to `values[at + 3]`, which a span gives with one load.
template <typename Values>
std::array<u32, 4> QuadAt(Values values, size_t at) {
  if constexpr (requires { values.data(); }) {
    static_assert(std::endian::native == std::endian::little);
    unsigned __int128 quad;
    std::memcpy(&quad, values.subspan(at, 4).data(), sizeof(quad));
    const auto word = [quad](int index) { return static_cast<u32>(quad >> (32 * index)); };
    return {word(0), word(1), word(2), word(3)};
  } else {
    return {values[at], values[at + 1], values[at + 2], values[at + 3]};
  }
}

// Stores 8 pixels of 32 bits, or 16 of 16 bits, from `values[from]` on, as one row of a block.
// Each pair of neighbouring words is stored at once, from the values that it holds, which are read
// four words' worth at a time.
template <u32 kPixels, typename Values>
void StoreBlockRow(u32* first_word, Values values, size_t from) {
  for (u32 i = 0; i < kWordsPerBlockRow; i += 4) {
    std::array<u32, 4> words = QuadAt(values, from + i);
    if constexpr (kPixels != kWordsPerBlockRow) {
      const std::array<u32, 4> high = QuadAt(values, from + i + kWordsPerBlockRow);
      for (u32 j = 0; j < 4; ++j) words[j] = (words[j] & 0xFFFF) | high[j] << 16;
    }
    std::memcpy(first_word + WordOfBlockRow(i), words.data(), 2 * sizeof(u32));
    std::memcpy(first_word + WordOfBlockRow(i + 2), words.data() + 2, 2 * sizeof(u32));
  }
}

// Stores the field `mask << shift` of 8 pixels of 32 bits, from `values[from]` on, as one row of
// a block.
// Each pair of neighbouring words is read and stored at once; both hold pixels of the row. The
// values are read four at a time.
template <typename Values>
void MergeBlockRow(u32* first_word, Values values, size_t from, u32 mask, u32 shift) {
  const u32 kept = ~(mask << shift);
  for (u32 i = 0; i < kWordsPerBlockRow; i += 4) {
    const std::array<u32, 4> value = QuadAt(values, from + i);
    for (u32 half = 0; half < 4; half += 2) {
      u32 pair[2];
      std::memcpy(pair, first_word + WordOfBlockRow(i + half), sizeof(pair));
      for (u32 j = 0; j < 2; ++j) pair[j] = (pair[j] & kept) | (value[half + j] & mask) << shift;
      std::memcpy(first_word + WordOfBlockRow(i + half), pair, sizeof(pair));
    }
  }
}

}  // namespace

PixelBuffer::PixelBuffer(u32 base, u32 width, Psm psm)
    : table_(FindPageTable(psm)),
      bits_(table_ != nullptr ? table_->bits.data() : nullptr),
      width_log2_(table_ != nullptr ? table_->width_log2 : 0),
      height_log2_(table_ != nullptr ? table_->height_log2 : 0),
      column_mask_(table_ != nullptr ? table_->size.page_width - 1 : 0),
      row_mask_(table_ != nullptr ? table_->size.page_height - 1 : 0),
      base_(base),
      pages_per_row_(table_ != nullptr ? table_->size.PagesPerRow(width) : 1),
      value_mask_(static_cast<u32>((u64{1} << ValueBits(psm)) - 1)),
      field_shift_(FieldShift(psm)),
      psm_(psm) {}

BlockRange PixelBuffer::Blocks(u32 x0, u32 y0, u32 x1, u32 y1) const {
  if (!HasPixels()) return {};
  return {PageBlock(x0, y0), PageBlock(x1, y1) + kBlocksPerPage};
}

void PixelBuffer::WriteRow(LocalMemory& memory, u32 x, u32 y, std::span<const u32> values) const {
  WriteValues(memory, x, y, values);
}

void PixelBuffer::FillRow(LocalMemory& memory, u32 x, u32 y, u32 count, u32 value) const {
  WriteValues(memory, x, y, RepeatedValue{value, count});
}

void PixelBuffer::FillRows(LocalMemory& memory, u32 x, u32 y, u32 count, u32 rows,
                           u32 value) const {
  // A whole block of a format of 32 or 16 bits a pixel is one run of words, in each of which the
  // same bits are set to the same. Where all its bits are set the block is stored as one copy of
  // such a block, else a few words at a time.
  const u32 bits = HasPixels() ? BitsPerPixel(psm_) : 0;
  constexpr u32 kBlockRows = 8;
  const u32 block_width = bits == 16 ? 16 : 8;
  const u32 first = (x + block_width - 1) / block_width * block_width;
  const u32 end = (x + count) / block_width * block_width;
  if ((bits != 32 && bits != 16) || rows != kBlockRows || y % kBlockRows != 0 || first >= end) {
    for (u32 row = 0; row < rows; ++row) FillRow(memory, x, y + row, count, value);
    return;
  }
  const PixelBuffer buffer = *this;  // A copy that the stores cannot alias stays in registers.
  for (u32 row = 0; row < rows; ++row) {
    if (first != x) buffer.FillRow(memory, x, y + row, first - x, value);
    if (end != x + count) buffer.FillRow(memory, end, y + row, x + count - end, value);
  }
  u8* const bytes = memory.bytes().data();
  const u32 field = bits == 16 ? (value & 0xFFFF) | value << 16
                               : (value & buffer.value_mask_) << buffer.field_shift_;
  if (bits == 16 || buffer.value_mask_ == 0xFFFFFFFF) {
    std::array<u32, kBlockBytes / 4> block;
    block.fill(field);
    for (u32 column = first; column < end; column += block_width) {
      std::memcpy(bytes + buffer.BitAddress(column, y) / 8, block.data(), kBlockBytes);
    }
    return;
  }
  // Four words of a block, which lies on a multiple of 256 bytes.
  using Words = u32 __attribute__((vector_size(16), may_alias));
  const u32 kept = ~(buffer.value_mask_ << buffer.field_shift_);
  for (u32 column = first; column < end; column += block_width) {
    auto* const block = reinterpret_cast<Words*>(bytes + buffer.BitAddress(column, y) / 8);
    for (u32 at = 0; at < kBlockBytes / sizeof(Words); ++at) block[at] = (block[at] & kept) | field;
  }
}

template <typename Values>
void PixelBuffer::WriteValues(LocalMemory& memory, u32 x, u32 y, Values values) const {
  if (!HasPixels()) return;
  switch (BitsPerPixel(psm_)) {
    case 32:
      if (value_mask_ == 0xFFFFFFFF) return WriteGroups<8>(memory.words(), x, y, values);
      return WriteGroups<8, true>(memory.words(), x, y, values);
    case 16: return WriteGroups<16>(memory.words(), x, y, values);
    case 8: return WriteBytes(memory.bytes().data(), x, y, values);
    default: return WritePixels(memory.words(), x, y, values);
  }
}

// An 8-bit pixel is a whole byte of its word, and the words are little-endian.
template <typename Values>
void PixelBuffer::WriteBytes(u8* bytes, u32 x, u32 y, Values values) const {
  static_assert(std::endian::native == std::endian::little);
  const PixelBuffer buffer = *this;  // A copy that the stores cannot alias stays in registers.
  const u32 page_width = buffer.column_mask_ + 1;
  const u16* row = buffer.Row(y);
  while (!values.empty()) {
    const u32 page = buffer.PageBit(x, y);
    const u32 column = x & (page_width - 1);
    const u32 count = static_cast<u32>(std::min<size_t>(page_width - column, values.size()));
    for (u32 i = 0; i < count; ++i) {
      bytes[(page + row[column + i]) % kMemoryBits / 8] = static_cast<u8>(values[i]);
    }
    values = values.subspan(count);
    x += count;
  }
}

void PixelBuffer::RowBitAddresses(u32 x, u32 y, std::span<u32> bits) const {
  const PixelBuffer buffer = *this;  // A copy that the stores cannot alias stays in registers.
  const u32 page_width = buffer.column_mask_ + 1;
  const u16* row = buffer.Row(y);
  while (!bits.empty()) {
    const u32 page = buffer.PageBit(x, y);
    const u32 column = x & (page_width - 1);
    const u32 count = static_cast<u32>(std::min<size_t>(page_width - column, bits.size()));
    for (u32 i = 0; i < count; ++i) bits[i] = (page + row[column + i]) % kMemoryBits;
    bits = bits.subspan(count);
    x += count;
  }
}

template <typename Values>
void PixelBuffer::WritePixels(u32* words, u32 x, u32 y, Values values) const {
  const PixelBuffer buffer = *this;  // A copy that the stores cannot alias stays in registers.
  const u32 page_width = column_mask_ + 1;
  const u16* row = Row(y);
  while (!values.empty()) {
    const u32 page = buffer.PageBit(x, y);
    const u32 column = x & (page_width - 1);
    const u32 count = static_cast<u32>(std::min<size_t>(page_width - column, values.size()));
    for (u32 i = 0; i < count; ++i) {
      buffer.StoreField(words, (page + row[column + i]) % kMemoryBits, values[i]);
    }
    values = values.subspan(count);
    x += count;
  }
}

template <u32 kGroupPixels, bool kMerged, typename Values>
void PixelBuffer::WriteGroups(u32* words, u32 x, u32 y, Values values) const {
  const PixelBuffer buffer = *this;  // A copy that the stores cannot alias stays in registers.
  const u32 count = static_cast<u32>(values.size());
  u32 done = std::min((kGroupPixels - x % kGroupPixels) % kGroupPixels, count);
  if (done != 0) WritePixels(words, x, y, values.first(done));
  for (; count - done >= kGroupPixels; done += kGroupPixels) {
    u32* first_word = words + buffer.BitAddress(x + done, y) / 32;
    if constexpr (kMerged) {
      MergeBlockRow(first_word, values, done, buffer.value_mask_, buffer.field_shift_);
    } else {
      StoreBlockRow<kGroupPixels>(first_word, values, done);
    }
  }
  if (done != count) WritePixels(words, x + done, y, values.subspan(done));
}

u32 ReadPixel(const LocalMemory& memory, u32 base, u32 width, u32 x, u32 y, Psm psm) {
  return PixelBuffer(base, width, psm).Read(memory, x, y);
}

void WritePixel(LocalMemory& memory, u32 base, u32 width, u32 x, u32 y, Psm psm, u32 value) {
  PixelBuffer(base, width, psm).Write(memory, x, y, value);
}

void WriteRow(LocalMemory& memory, u32 base, u32 width, u32 x, u32 y, Psm psm,
              std::span<const u32> values) {
  PixelBuffer(base, width, psm).WriteRow(memory, x, y, values);
}

}  // namespace ps2host::gs
