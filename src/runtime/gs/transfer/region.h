// A rectangle of pixels in local memory, as a transfer names it, and the blocks that it touches.
#pragma once

#include <vector>

#include "runtime/gs/hooks.h"
#include "runtime/gs/memory/pixel_buffer.h"

namespace ps2host::gs {

// A transfer's coordinates wrap at this.
inline constexpr u32 kTransferExtent = 2048;

struct Region {
  u32 base = 0;          // In blocks.
  u32 buffer_width = 0;  // In 64 pixels.
  Psm psm = Psm::kCt32;
  u32 x = 0;
  u32 y = 0;
  u32 width = 0;
  u32 height = 0;

  static Region SourceOf(const RegisterFile& registers);
  static Region DestinationOf(const RegisterFile& registers);

  PixelBuffer Buffer() const { return {base, buffer_width, psm}; }

  // Calls `visit(x, y)` for each pixel, row by row.
  void ForEachPixel(auto visit) const {
    for (u32 row = 0; row < height; ++row) {
      for (u32 column = 0; column < width; ++column) {
        visit((x + column) % kTransferExtent, (y + row) % kTransferExtent);
      }
    }
  }

  // The buffer's blocks from its base down to the row of pages in which the region ends.
  BlockRange Blocks() const;

  // Says for each of `Blocks()` how much of it a write of the region covers. Returns false where
  // that cannot be told simply, as for a region that overruns its buffer.
  bool DescribeCoverage(std::vector<Coverage>& coverage) const;

  bool operator==(const Region&) const = default;
};

}  // namespace ps2host::gs
