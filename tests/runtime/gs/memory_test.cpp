/*
 * Checks where the pixels of each format lie in GS memory and how they are read, written and
 * filled. Known addresses pin down `PixelAddress`, the fast tables are compared with it, and rows
 * and fills are compared with `WritePixel` one pixel at a time, which makes those two the
 * reference for the rest. Bases count blocks of 256 bytes, of which memory has 16384, and widths
 * count 64 pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>

#include "runtime/gs/memory/pixel_buffer.h"

namespace ps2host::gs {
namespace {

// A pixel's address in nibbles.
u32 NibbleAddress(u32 base, u32 width, u32 x, u32 y, Psm psm) {
  // Two 4-bit pixels share a byte and `high` tells which half is meant, so counting in nibbles
  // keeps them apart.
  bool high = false;
  const u32 address = PixelAddress(base, width, x, y, psm, &high);
  return address * 2 + high;
}

TEST(Layout, KnownAddresses) {
  // Addresses are in bytes. Width 0 acts as 1, so row 32 starts the next page, at 8192. An 8-bit
  // page is 128 pixels wide, so width 3 gives one page to a row and width 4 two. The block after
  // 16383 is block 0. An unknown format is laid out plainly: row 7 of width 3 lies 21 blocks after
  // base 2, and x 5 adds 20 bytes.
  const struct {
    Psm psm;
    u32 base, width, x, y, address;
  } cases[] = {
      {Psm::kCt32, 0, 1, 0, 1, 8},
      {Psm::kCt32, 0, 1, 8, 0, 256},
      {Psm::kCt32, 0, 1, 0, 8, 512},
      {Psm::kCt32, 0, 2, 64, 0, 8192},
      {Psm::kCt32, 0, 10, 0, 32, 81920},
      {Psm::kCt32, 0, 0, 0, 32, 8192},
      {Psm::kCt32, 0, 1, 63, 31, 8188},
      {Psm::kCt32, 16383, 1, 8, 0, 0},
      {Psm::kZ32, 0, 1, 0, 0, 6144},
      {Psm::kCt16, 0, 1, 16, 0, 512},
      {Psm::kCt16, 0, 1, 0, 8, 256},
      {Psm::kCt16, 0, 1, 32, 32, 24 * 256},
      {Psm::kCt16S, 0, 1, 32, 0, 4096},
      {Psm::kCt16S, 0, 1, 0, 32, 1024},
      {Psm::kZ16, 0, 1, 32, 0, 4096},
      {Psm::kZ16S, 0, 1, 0, 16, 4096},
      {Psm::kT8, 0, 3, 0, 64, 8192},
      {Psm::kT8, 0, 4, 0, 64, 16384},
      {Psm::kT8, 0, 2, 0, 4, 96},
      {Psm::kT8, 0, 2, 0, 6, 65},
      {Psm::kT4, 0, 2, 0, 2, 32},
      {Psm::kT4, 0, 2, 32, 0, 512},
      {Psm{0x05}, 2, 3, 5, 7, (7 * 3 + 2) * 256 + 20},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PixelAddress(c.base, c.width, c.x, c.y, c.psm), c.address) << &c - cases;
  }
}

TEST(Layout, RowsOfABlock) {
  // Places count pixels within the block: for kCt32, x 2 of row 1 is word 6, which is nibble 48.
  const struct {
    Psm psm;
    u32 y, nibbles_per_pixel;
    std::vector<u32> places;
  } cases[] = {
      {Psm::kCt32, 1, 8, {2, 3, 6, 7, 10, 11, 14, 15}},
      {Psm::kCt16, 0, 4, {0, 2, 8, 10, 16, 18, 24, 26, 1, 3, 9, 11, 17, 19, 25, 27}},
      {Psm::kT8, 0, 2, {0, 4, 16, 20, 32, 36, 48, 52, 2, 6, 18, 22, 34, 38, 50, 54}},
      {Psm::kT8, 2, 2, {33, 37, 49, 53, 1, 5, 17, 21, 35, 39, 51, 55, 3, 7, 19, 23}},
      {Psm::kT4, 0, 1, {0, 8, 32, 40, 64, 72, 96, 104, 2, 10, 34, 42, 66, 74, 98, 106, 4, 12}},
      {Psm::kT4, 2, 1, {65, 73, 97, 105, 1}},
  };
  for (const auto& c : cases) {
    for (u32 x = 0; x < c.places.size(); ++x) {
      EXPECT_EQ(NibbleAddress(0, 2, x, c.y, c.psm), c.places[x] * c.nibbles_per_pixel)
          << &c - cases;
    }
  }
}

TEST(Layout, PixelsFillTheirPageAndTablesAgreeWithTheFormula) {
  for (const Psm psm : kAllPsms) {
    const PageGeometry size = GeometryOf(*LayoutOf(psm));
    std::set<u32> places;
    for (u32 y = 0; y < size.page_height; ++y) {
      for (u32 x = 0; x < size.page_width; ++x) {
        places.insert(NibbleAddress(0, 2, x, y, psm));
        bool high = false;
        // Steps of 3 and 5 from a base 84 blocks before the end spread the compared pixels over
        // several pages and past the end of memory.
        const u32 fast = PixelAddressFast(16300, 5, x * 3, y * 5, psm, &high);
        ASSERT_EQ(fast * 2 + high, NibbleAddress(16300, 5, x * 3, y * 5, psm));
      }
    }
    // As many different places as the page can hold, with the highest still inside it, means that
    // no two pixels share a place. For kCt32 that is 8192 * 8 / 32 = 2048, or 64 by 32.
    EXPECT_EQ(places.size(), kPageBytes * 8 / BitsPerPixel(psm));
    EXPECT_LT(*places.rbegin(), kPageBytes * 2);
  }
}

TEST(PixelBuffer, APixelIsItsOwnBitsOfTheWord) {
  // All these pixels lie in word 0: (8, 0) is its upper half in 16 bits, and (4, 2) is byte 1 in 8
  // bits and nibble 1 in 4 bits. Bits beside the pixel must survive the write. An unknown format
  // reads 0 and stores nothing.
  const struct {
    Psm psm;
    u32 x, y, read, after_writing_ones;
  } cases[] = {
      {Psm::kCt32, 0, 0, 0x87654321, 0xFFFFFFFF}, {Psm::kCt24, 0, 0, 0x654321, 0x87FFFFFF},
      {Psm::kCt16, 8, 0, 0x8765, 0xFFFF4321},     {Psm::kT8, 4, 2, 0x43, 0x8765FF21},
      {Psm::kT4, 4, 2, 0x2, 0x876543F1},          {Psm::kT8H, 0, 0, 0x87, 0xFF654321},
      {Psm::kT4HL, 0, 0, 0x7, 0x8F654321},        {Psm::kT4HH, 0, 0, 0x8, 0xF7654321},
      {Psm{0x05}, 0, 0, 0, 0x87654321},
  };
  LocalMemory memory;
  for (const auto& c : cases) {
    memory.words()[0] = 0x87654321;
    EXPECT_EQ(ReadPixel(memory, 0, 2, c.x, c.y, c.psm), c.read) << &c - cases;
    WritePixel(memory, 0, 2, c.x, c.y, c.psm, 0xFFFFFFFF);
    EXPECT_EQ(memory.words()[0], c.after_writing_ones) << &c - cases;
  }
}

TEST(PixelBuffer, RowsEqualSinglePixels) {
  std::mt19937 random(1);
  LocalMemory by_row;
  LocalMemory by_pixel;
  for (const Psm psm : kAllPsms) {
    for (int run = 0; run < 40; ++run) {
      const u32 base = 16384 - 1 - random() % 200;  // Most rows wrap around the memory's end.
      const u32 x = random() % 200;
      const u32 y = random() % 140;
      // The row may be empty, and it may run past the 256 pixels of the buffer's width, up to
      // column 199 + 148.
      std::vector<u32> values(random() % 150);
      // The values have more bits than the smaller formats hold, so both ways must cut them alike.
      for (u32& value : values) value = random();
      WriteRow(by_row, base, 4, x, y, psm, values);
      for (u32 i = 0; i < values.size(); ++i)
        WritePixel(by_pixel, base, 4, x + i, y, psm, values[i]);
    }
    // Neither memory is cleared between runs or formats, so a stray write anywhere shows here
    // unless a later row covers it.
    ASSERT_EQ(std::memcmp(by_row.words(), by_pixel.words(), kMemoryBytes), 0)
        << static_cast<int>(psm);
  }
}

// A filled row is the row of that many copies of its value, in every format, from any column and
// across the memory's end.
TEST(PixelBuffer, FilledRowsEqualSinglePixels) {
  std::mt19937 random(2);
  LocalMemory filled;
  LocalMemory by_pixel;
  for (const Psm psm : kAllPsms) {
    for (int run = 0; run < 40; ++run) {
      const u32 base = 16384 - 1 - random() % 200;
      const u32 x = random() % 200;
      const u32 y = random() % 140;
      const u32 count = random() % 150;
      const u32 value = random();
      PixelBuffer(base, 4, psm).FillRow(filled, x, y, count, value);
      for (u32 i = 0; i < count; ++i) WritePixel(by_pixel, base, 4, x + i, y, psm, value);
    }
    ASSERT_EQ(std::memcmp(filled.words(), by_pixel.words(), kMemoryBytes), 0)
        << static_cast<int>(psm);
  }
}

// Filled rows of a row of blocks are the rows of copies of their value, in every format, whole
// blocks or parts of them, from any column and across the memory's end.
TEST(PixelBuffer, FilledBlockRowsEqualSinglePixels) {
  std::mt19937 random(3);
  LocalMemory filled;
  LocalMemory by_pixel;
  for (const Psm psm : kAllPsms) {
    for (int run = 0; run < 40; ++run) {
      const u32 base = 16384 - 1 - random() % 200;
      const u32 x = random() % 200;
      const u32 count = random() % 150;
      // Mostly a whole row of blocks; else a part of one.
      const u32 rows = run % 4 == 0 ? 1 + random() % 7 : 8;
      // Keeps the rows within one strip of eight: 3 rows may start 0 to 5 rows below its top, 8
      // rows only at the top itself.
      const u32 y = random() % 16 * 8 + (rows == 8 ? 0 : random() % (9 - rows));
      const u32 value = random();
      PixelBuffer(base, 4, psm).FillRows(filled, x, y, count, rows, value);
      for (u32 row = 0; row < rows; ++row) {
        for (u32 i = 0; i < count; ++i) WritePixel(by_pixel, base, 4, x + i, y + row, psm, value);
      }
    }
    ASSERT_EQ(std::memcmp(filled.words(), by_pixel.words(), kMemoryBytes), 0)
        << static_cast<int>(psm);
  }
}

TEST(BlockRange, OverlapsAcrossTheEndOfMemory) {
  // The end is exclusive and may pass 16384: this range holds 16380 to 16383 and then 0 to 5. So
  // it meets block 5, but not the range from 6 up to 16380, and an empty range meets nothing even
  // in its middle.
  const BlockRange wrapping{16380, 16390};
  EXPECT_TRUE(wrapping.Overlaps({5, 7}));
  EXPECT_TRUE((BlockRange{5, 7}.Overlaps(wrapping)));
  EXPECT_FALSE(wrapping.Overlaps({6, 16380}));
  EXPECT_FALSE(wrapping.Overlaps({16382, 16382}));
}

}  // namespace
}  // namespace ps2host::gs
