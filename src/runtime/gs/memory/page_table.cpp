/*
 * Turns the page formulas into one table for each layout and serves addresses from them. The first
 * look-up builds all the tables at once; later ones only pick an entry. The fast address goes
 * through a PixelBuffer, with the plain formula for unknown formats.
 */
#include "runtime/gs/memory/page_table.h"

#include <array>
#include <bit>

#include "runtime/gs/memory/pixel_buffer.h"

namespace ps2host::gs {
namespace {

using PageTables = std::array<PageTable, kLayoutCount>;

PageTable BuildPageTable(Layout layout) {
  PageTable table;
  table.size = GeometryOf(layout);
  // Page sides are powers of two, so the trailing zeros give the logarithm: 64 gives 6, 128 gives
  // 7.
  table.width_log2 = static_cast<u32>(std::countr_zero(table.size.page_width));
  table.height_log2 = static_cast<u32>(std::countr_zero(table.size.page_height));
  for (u32 y = 0; y < table.size.page_height; ++y) {
    for (u32 x = 0; x < table.size.page_width; ++x) {
      table.bits.push_back(static_cast<u16>(BitInPage(layout, x, y)));
    }
  }
  return table;
}

PageTables BuildPageTables() {
  PageTables tables;
  // The enumerator's value is the index, as FindPageTable expects.
  for (u32 i = 0; i < kLayoutCount; ++i) tables[i] = BuildPageTable(static_cast<Layout>(i));
  return tables;
}

}  // namespace

const PageTable* FindPageTable(Psm psm) {
  // Never destroyed: a GS thread may still be drawing while the process exits.
  static const PageTables& tables = *new PageTables(BuildPageTables());
  const std::optional<Layout> layout = LayoutOf(psm);
  return layout ? &tables[static_cast<u32>(*layout)] : nullptr;
}

u32 PixelAddressFast(u32 base, u32 width, u32 x, u32 y, Psm psm, bool* high_nibble) {
  const PixelBuffer buffer(base, width, psm);
  if (!buffer.HasPixels()) return PixelAddress(base, width, x, y, psm, high_nibble);
  const u32 bit = buffer.BitAddress(x, y);
  // Only a 4-bit pixel can start inside a byte: bit 12 is the high nibble of byte 1.
  if (high_nibble != nullptr) *high_nibble = bit % 8 != 0;
  return bit / 8;
}

}  // namespace ps2host::gs
