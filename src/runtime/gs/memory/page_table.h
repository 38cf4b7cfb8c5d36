// The layouts of layout.h as tables, so that finding a pixel costs one look-up. The tables are
// built on first use and never change; any thread.
#pragma once

#include <vector>

#include "runtime/gs/memory/layout.h"

namespace ps2host::gs {

struct PageTable {
  PageGeometry size{};
  u32 width_log2 = 0;
  u32 height_log2 = 0;
  // `BitInPage` of every pixel of a page, row by row. A page has exactly 65536 bits.
  std::vector<u16> bits;

  // The entries for row `y` of a buffer.
  const u16* Row(u32 y) const { return &bits[(y & (size.page_height - 1)) << width_log2]; }
};

// The table of a format, or null for an unknown code. Formats of one layout share a table.
const PageTable* FindPageTable(Psm psm);

// `PixelAddress` through the format's table.
u32 PixelAddressFast(u32 base, u32 width, u32 x, u32 y, Psm psm, bool* high_nibble = nullptr);

}  // namespace ps2host::gs
