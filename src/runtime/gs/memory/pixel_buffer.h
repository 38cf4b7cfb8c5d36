// Reading and writing pixels in local memory. A write changes the 32-bit word that holds the pixel,
// so threads may share the memory only as long as they keep to different words.
#pragma once

#include <span>

#include "runtime/gs/memory/local_memory.h"
#include "runtime/gs/memory/page_table.h"

namespace ps2host::gs {

// The place and format of a frame buffer, depth buffer, texture or CLUT, worked out once for many
// pixels. In every format a pixel is a bit field of one word. A buffer of an unknown format reads
// as zero and ignores writes. It holds its table's geometry by value, which never changes, so that
// a copy of it finds a pixel with one look-up in memory, that of the table's entry.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  // `base` counts blocks, `width` 64 pixels.
  PixelBuffer(u32 base, u32 width, Psm psm);

  Psm psm() const { return psm_; }
  bool HasPixels() const { return table_ != nullptr; }

  // The pixel's value, zero-extended.
  u32 Read(const LocalMemory& memory, u32 x, u32 y) const {
    return HasPixels() ? ReadAt(memory, BitAddress(x, y)) : 0;
  }

  // Stores the low bits of `value` and leaves the rest of the word alone.
  void Write(LocalMemory& memory, u32 x, u32 y, u32 value) const {
    if (HasPixels()) WriteAt(memory, BitAddress(x, y), value);
  }

  // The same for the pixel at `BitAddress`, for a caller that finds it once for several uses.
  u32 ReadAt(const LocalMemory& memory, u32 pixel_bit) const {
    return ReadAt(memory.words(), pixel_bit);
  }
  void WriteAt(LocalMemory& memory, u32 pixel_bit, u32 value) const {
    WriteAt(memory.words(), pixel_bit, value);
  }
  // The same on `LocalMemory::words`, for a caller that finds them once for many pixels.
  u32 ReadAt(const u32* words, u32 pixel_bit) const {
    if (!HasPixels()) return 0;
    const u32 bit = pixel_bit + field_shift_;
    return (words[bit / 32] >> (bit % 32)) & value_mask_;
  }
  void WriteAt(u32* words, u32 pixel_bit, u32 value) const {
    if (HasPixels()) StoreField(words, pixel_bit, value);
  }

  // Writes `values` to the pixels from (x, y) to the right.
  void WriteRow(LocalMemory& memory, u32 x, u32 y, std::span<const u32> values) const;
  // The same with `value` in each of `count` pixels.
  void FillRow(LocalMemory& memory, u32 x, u32 y, u32 count, u32 value) const;
  // `FillRow` in each of `rows` rows from y down, which lie in one row of blocks.
  void FillRows(LocalMemory& memory, u32 x, u32 y, u32 count, u32 rows, u32 value) const;

  // `PixelAddress` in bits. Only for a buffer that has pixels.
  u32 BitAddress(u32 x, u32 y) const {
    return (PageBit(x, y) + Row(y)[x & column_mask_]) % kMemoryBits;
  }

  // `BitAddress` of the pixels from (x, y) to the right, one for each of `bits`. Only for a buffer
  // that has pixels.
  void RowBitAddresses(u32 x, u32 y, std::span<u32> bits) const;

  // The part of `BitAddress` that depends on x alone, for a column that is read in many rows.
  struct Column {
    u32 page_bits;  // Where the column's page begins, from the buffer's first row of pages.
    u32 in_page;    // Its column within the page.
  };
  Column ColumnOf(u32 x) const {
    return {(x >> width_log2_) * kBlocksPerPage * kBlockBytes * 8, x & column_mask_};
  }
  // `BitAddress(x, y)` for the column of x. `PageBit` is linear in the page's number, and the sum
  // wraps at 2^32, a multiple of the memory's bits, so the parts add up to the same address.
  u32 BitAddress(Column column, u32 y) const {
    return (PageBit(0, y) + column.page_bits + Row(y)[column.in_page]) % kMemoryBits;
  }

  // The blocks of the pages from that of (x0, y0) to that of (x1, y1).
  BlockRange Blocks(u32 x0, u32 y0, u32 x1, u32 y1) const;

  // Whether column `x` lies beyond the buffer's width, in memory that belongs to later rows.
  bool Overruns(u32 x) const { return HasPixels() && (x >> width_log2_) >= pages_per_row_; }

  // The bits of a word that the buffer's pixels lie in: a field of their own only in the formats
  // of a pixel a word.
  u32 WordBits() const {
    if (!HasPixels()) return 0;
    return BitsPerPixel(psm_) == 32 ? value_mask_ << field_shift_ : 0xFFFFFFFF;
  }

  // Whether equal coordinates mean the same word in both buffers.
  bool SharesAddresses(const PixelBuffer& other) const {
    return table_ == other.table_ && base_ == other.base_ && pages_per_row_ == other.pages_per_row_;
  }

 private:
  static constexpr u32 kMemoryBits = kMemoryBytes * 8;

  u32 PageBlock(u32 x, u32 y) const {
    const u32 page = (x >> width_log2_) + (y >> height_log2_) * pages_per_row_;
    return base_ + page * kBlocksPerPage;
  }
  // As `PageTable::Row`.
  const u16* Row(u32 y) const { return bits_ + ((y & row_mask_) << width_log2_); }
  u32 PageBit(u32 x, u32 y) const { return PageBlock(x, y) * kBlockBytes * 8; }

  void StoreField(u32* words, u32 pixel_bit, u32 value) const {
    const u32 bit = pixel_bit + field_shift_;
    u32& word = words[bit / 32];
    word = (word & ~(value_mask_ << (bit % 32))) | (value & value_mask_) << (bit % 32);
  }

  // `count` copies of one value, which the writers below take as they take a span of values.
  // Passed by value, it stays in registers.
  struct RepeatedValue {
    u32 value;
    size_t count;

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    u32 operator[](size_t) const { return value; }
    RepeatedValue first(size_t n) const { return {value, n}; }
    RepeatedValue subspan(size_t n) const { return {value, count - n}; }
  };

  // The writers of a row, for a span of values or a `RepeatedValue`.
  template <typename Values>
  void WriteValues(LocalMemory& memory, u32 x, u32 y, Values values) const;
  template <typename Values>
  void WritePixels(u32* words, u32 x, u32 y, Values values) const;
  template <typename Values>
  void WriteBytes(u8* bytes, u32 x, u32 y, Values values) const;
  // Whole block rows at once; `kMerged` keeps the bits of each word outside the pixel's field.
  template <u32 kGroupPixels, bool kMerged = false, typename Values>
  void WriteGroups(u32* words, u32 x, u32 y, Values values) const;

  const PageTable* table_ = nullptr;
  // The table's `bits` and geometry.
  const u16* bits_ = nullptr;
  u32 width_log2_ = 0;
  u32 height_log2_ = 0;
  u32 column_mask_ = 0;  // The page's width less one.
  u32 row_mask_ = 0;     // Its height less one.
  u32 base_ = 0;
  u32 pages_per_row_ = 1;
  u32 value_mask_ = 0;
  u8 field_shift_ = 0;  // Where the value lies within a 32-bit pixel.
  Psm psm_ = Psm::kCt32;
};

// The same operations for a caller that touches a buffer only once.
u32 ReadPixel(const LocalMemory& memory, u32 base, u32 width, u32 x, u32 y, Psm psm);
void WritePixel(LocalMemory& memory, u32 base, u32 width, u32 x, u32 y, Psm psm, u32 value);
void WriteRow(LocalMemory& memory, u32 base, u32 width, u32 x, u32 y, Psm psm,
              std::span<const u32> values);

}  // namespace ps2host::gs
