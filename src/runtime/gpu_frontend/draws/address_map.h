// Which pixel of a target each 32-bit word of GS memory holds, for checks that follow two memory
// layouts at once. GS thread.
#pragma once

#include <tuple>
#include <vector>

#include "base/types.h"

namespace ps2host::gpu_frontend {

class AddressMap {
 public:
  // Rebuilt only when the parameters change.
  const AddressMap& BuildAddressMap(u32 first_block, u32 width, u32 psm, u32 pixel_width, u32 rows);

  // (row << 16 | column) + 1 of the pixel in the word, or 0.
  u32 At(u32 word) const { return entries_[word & (kWords - 1)]; }

 private:
  static constexpr u32 kWords = 1u << 20;
  std::vector<u32> entries_;
  std::tuple<u32, u32, u32, u32, u32> built_{~0u, 0, 0, 0, 0};
};

// The word that holds pixel (x, y) of a buffer of `psm` at `base` blocks, `width` pages wide.
u32 WordOf(u32 base, u32 width, u32 x, u32 y, u32 psm);

}  // namespace ps2host::gpu_frontend
