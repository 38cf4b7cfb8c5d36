/*
 * Builds regions from the transfer registers and works out which blocks a region touches.
 * DescribeCoverage takes its range from Blocks(), refuses what it cannot map, and then either
 * fills whole rows of pages at once or looks at each block in turn. Nothing is kept between calls.
 */
#include "runtime/gs/transfer/region.h"

namespace ps2host::gs {
namespace {

// A format without a layout is measured with the pages of kCt16, so that Blocks() still has sizes
// to divide by.
PageGeometry GeometryOf(const Region& region) {
  return GeometryOf(LayoutOf(region.psm).value_or(Layout::kCt16));
}

// The formats that live in the top of another format's pixels never own a block.
bool OwnsItsBlocks(Psm psm) {
  return ValueBits(psm) != 0 && psm != Psm::kT8H && psm != Psm::kT4HL && psm != Psm::kT4HH;
}

// Only full rows of pages may take the short way, because their blocks are contiguous in memory
// whatever the order of blocks within a page.
bool IsWholePageRows(const Region& region, const PageGeometry& size) {
  return region.x == 0 && region.width == size.PagesPerRow(region.buffer_width) * size.page_width &&
         region.height != 0 && region.y % size.page_height == 0 &&
         region.height % size.page_height == 0;
}

bool CoverBlockByBlock(const Region& region, const PageGeometry& size,
                       std::span<Coverage> coverage) {
  const PixelBuffer buffer = region.Buffer();
  const u32 right = region.x + region.width;
  const u32 bottom = region.y + region.height;
  // Both loops start at the block edge at or before the region, so that a block cut by its top or
  // left side is counted too.
  for (u32 y = region.y - region.y % size.block_height; y < bottom; y += size.block_height) {
    for (u32 x = region.x - region.x % size.block_width; x < right; x += size.block_width) {
      // A block below the base would wrap to a huge unsigned index, which the next test also
      // rejects.
      const u32 index = buffer.BitAddress(x, y) / (kBlockBytes * 8) - region.base;
      if (index >= coverage.size()) return false;
      // With blocks 8 wide, x = 4 and width = 12, the block at 0 is covered in part and the one at
      // 8 over its full width.
      const bool whole = x >= region.x && x + size.block_width <= right && y >= region.y &&
                         y + size.block_height <= bottom;
      coverage[index] = std::max(coverage[index], whole ? Coverage::kWhole : Coverage::kPart);
    }
  }
  return true;
}

}  // namespace

Region Region::SourceOf(const RegisterFile& registers) {
  const BitBltBuf buffers = BitBltBuf::Decode(registers.bitbltbuf);
  const TrxPos corners = TrxPos::Decode(registers.trxpos);
  const TrxReg size = TrxReg::Decode(registers.trxreg);
  return {buffers.sbp, buffers.sbw, buffers.spsm, corners.ssax, corners.ssay, size.rrw, size.rrh};
}

Region Region::DestinationOf(const RegisterFile& registers) {
  const BitBltBuf buffers = BitBltBuf::Decode(registers.bitbltbuf);
  const TrxPos corners = TrxPos::Decode(registers.trxpos);
  const TrxReg size = TrxReg::Decode(registers.trxreg);
  return {buffers.dbp, buffers.dbw, buffers.dpsm, corners.dsax, corners.dsay, size.rrw, size.rrh};
}

BlockRange Region::Blocks() const {
  const PageGeometry size = GeometryOf(*this);
  // Rounds up to whole pages: y = 30 and height = 10 with pages 32 high give (40 + 31) / 32 = 2
  // rows.
  const u32 page_rows = (y + height + size.page_height - 1) / size.page_height;
  return {base, base + page_rows * size.PagesPerRow(buffer_width) * kBlocksPerPage};
}

// After a false return `coverage` may be unchanged or only partly filled, so its contents mean
// nothing.
bool Region::DescribeCoverage(std::vector<Coverage>& coverage) const {
  const BlockRange blocks = Blocks();
  if (!OwnsItsBlocks(psm) || buffer_width == 0 || x + width > buffer_width * kBufferWidthUnit ||
      blocks.empty() || blocks.end > kMemoryBlocks) {
    return false;
  }
  coverage.assign(blocks.end - blocks.begin, Coverage::kUntouched);
  const PageGeometry size = GeometryOf(*this);
  if (!IsWholePageRows(*this, size)) return CoverBlockByBlock(*this, size, coverage);

  // Page rows above the region stay kUntouched: at y = 64, with pages 32 high and 10 to a row, the
  // first 20 pages are skipped. Blocks() ends with the region's last row, so the fill can run to
  // the end.
  const u32 first = y / size.page_height * size.PagesPerRow(buffer_width) * kBlocksPerPage;
  std::fill(coverage.begin() + first, coverage.end(), Coverage::kWhole);
  return true;
}

}  // namespace ps2host::gs
