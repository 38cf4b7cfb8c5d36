// Where a pixel lies in the GS's 4 MiB of local memory, by formula. Pure and constexpr; any thread.
//
// Pixels are not stored in row order. A buffer is a grid of pages (8 KiB), a page a grid of 32
// blocks (256 bytes) in an order of the format's own, and a block four columns (64 bytes) of
// interleaved pixels. A buffer is named by its base in blocks, its width in 64 pixels and its
// format. Nothing is clipped: a pixel beyond the width lands in a later page, and addresses wrap.
#pragma once

#include <algorithm>
#include <optional>

#include "runtime/gs/registers/psm.h"

namespace ps2host::gs {

inline constexpr u32 kMemoryBytes = 4 * 1024 * 1024;
inline constexpr u32 kBlockBytes = 256;
inline constexpr u32 kBlocksPerPage = 32;
inline constexpr u32 kPageBytes = kBlockBytes * kBlocksPerPage;
inline constexpr u32 kMemoryBlocks = kMemoryBytes / kBlockBytes;
// The pixels in one unit of a buffer's width.
inline constexpr u32 kBufferWidthUnit = 64;

// The ways in which pixels are arranged in a page. Several formats share one.
enum class Layout : u8 { kCt32, kZ32, kCt16, kCt16S, kZ16, kZ16S, kT8, kT4 };
inline constexpr u32 kLayoutCount = 8;

constexpr std::optional<Layout> LayoutOf(Psm psm) {
  switch (psm) {
    case Psm::kCt32:
    case Psm::kCt24:
    case Psm::kT8H:
    case Psm::kT4HL:
    case Psm::kT4HH: return Layout::kCt32;
    case Psm::kZ32:
    case Psm::kZ24: return Layout::kZ32;
    case Psm::kCt16: return Layout::kCt16;
    case Psm::kCt16S: return Layout::kCt16S;
    case Psm::kZ16: return Layout::kZ16;
    case Psm::kZ16S: return Layout::kZ16S;
    case Psm::kT8: return Layout::kT8;
    case Psm::kT4: return Layout::kT4;
  }
  return std::nullopt;
}

// The sizes of a layout's page and block, in pixels.
struct PageGeometry {
  u32 page_width;
  u32 page_height;
  u32 block_width;
  u32 block_height;

  // The pages in one row of a buffer; never less than one.
  constexpr u32 PagesPerRow(u32 buffer_width) const {
    return std::max(page_width > kBufferWidthUnit ? buffer_width / 2 : buffer_width, 1u);
  }
};

constexpr PageGeometry GeometryOf(Layout layout) {
  switch (layout) {
    case Layout::kCt32:
    case Layout::kZ32: return {64, 32, 8, 8};
    case Layout::kT8: return {128, 64, 16, 16};
    case Layout::kT4: return {128, 128, 32, 16};
    default: return {64, 64, 16, 8};
  }
}

namespace layout_detail {

// clang-format off
inline constexpr u8 kBlocks32[4][8] = {
    { 0,  1,  4,  5, 16, 17, 20, 21},
    { 2,  3,  6,  7, 18, 19, 22, 23},
    { 8,  9, 12, 13, 24, 25, 28, 29},
    {10, 11, 14, 15, 26, 27, 30, 31}};
inline constexpr u8 kBlocks16[8][4] = {
    { 0,  2,  8, 10}, { 1,  3,  9, 11}, { 4,  6, 12, 14}, { 5,  7, 13, 15},
    {16, 18, 24, 26}, {17, 19, 25, 27}, {20, 22, 28, 30}, {21, 23, 29, 31}};
inline constexpr u8 kBlocks16S[8][4] = {
    { 0,  2, 16, 18}, { 1,  3, 17, 19}, { 8, 10, 24, 26}, { 9, 11, 25, 27},
    { 4,  6, 20, 22}, { 5,  7, 21, 23}, {12, 14, 28, 30}, {13, 15, 29, 31}};
// clang-format on

// A depth layout is its colour twin with the page's quarters exchanged crosswise.
inline constexpr u32 kDepthBlockFlip = 24;

constexpr u32 BlockInPage(Layout layout, u32 column, u32 row) {
  switch (layout) {
    case Layout::kCt32:
    case Layout::kT8: return kBlocks32[row][column];
    case Layout::kZ32: return kBlocks32[row][column] ^ kDepthBlockFlip;
    case Layout::kCt16:
    case Layout::kT4: return kBlocks16[row][column];
    case Layout::kZ16: return kBlocks16[row][column] ^ kDepthBlockFlip;
    case Layout::kCt16S: return kBlocks16S[row][column];
    case Layout::kZ16S: return kBlocks16S[row][column] ^ kDepthBlockFlip;
  }
  return 0;
}

// A column is 16 words that stand for 8 x 2 places, in squares of 2 x 2.
constexpr u32 WordInBlock(u32 column, u32 x, u32 y) {
  return column * 16 + (x % 8 / 2) * 4 + (y % 2) * 2 + x % 2;
}

// An indexed column is four rows high: rows 2 and 3 share their words with rows 0 and 1, and
// every other pair of rows has the halves of each group of eight pixels exchanged.
constexpr u32 IndexedBitInBlock(u32 pixel_bits, u32 x, u32 y) {
  const u32 exchanged = ((y / 2) ^ (y / 4)) % 2;
  const u32 place_in_word = (x / 8) * 2 + (y % 4) / 2;
  return WordInBlock(y / 4, x ^ (4 * exchanged), y) * 32 + place_in_word * pixel_bits;
}

constexpr u32 BitInBlock(Layout layout, u32 x, u32 y) {
  switch (layout) {
    case Layout::kCt32:
    case Layout::kZ32: return WordInBlock(y / 2, x, y) * 32;
    case Layout::kT8: return IndexedBitInBlock(8, x, y);
    case Layout::kT4: return IndexedBitInBlock(4, x, y);
    default: return WordInBlock(y / 2, x, y) * 32 + (x / 8) * 16;
  }
}

}  // namespace layout_detail

// How many bits from the start of its page the pixel at (x, y) of that page lies.
constexpr u32 BitInPage(Layout layout, u32 x, u32 y) {
  const PageGeometry size = GeometryOf(layout);
  const u32 block = layout_detail::BlockInPage(layout, x / size.block_width, y / size.block_height);
  return block * kBlockBytes * 8 +
         layout_detail::BitInBlock(layout, x % size.block_width, y % size.block_height);
}

// The byte address of a pixel; for the formats that live inside a 32-bit pixel, that of the whole
// pixel. `high_nibble`, if given, tells whether it is bits 4-7 of a `Psm::kT4` byte. An unknown
// format is addressed linearly.
constexpr u32 PixelAddress(u32 base, u32 width, u32 x, u32 y, Psm psm,
                           bool* high_nibble = nullptr) {
  if (high_nibble != nullptr) *high_nibble = false;
  const std::optional<Layout> layout = LayoutOf(psm);
  if (!layout) return ((y * width + base) * kBlockBytes + x * 4) % kMemoryBytes;

  const PageGeometry size = GeometryOf(*layout);
  const u32 page = x / size.page_width + y / size.page_height * size.PagesPerRow(width);
  const u32 bit = BitInPage(*layout, x % size.page_width, y % size.page_height);
  if (high_nibble != nullptr) *high_nibble = bit % 8 != 0;
  return (base * kBlockBytes + page * kPageBytes + bit / 8) % kMemoryBytes;
}

}  // namespace ps2host::gs
