/*
 * Fills a reverse table from GS memory words to target pixels, and keeps it while the layout asked
 * for stays the same.
 */
#include "runtime/gpu_frontend/draws/address_map.h"

#include <algorithm>

#include "runtime/gs/memory/layout.h"

namespace ps2host::gpu_frontend {

u32 WordOf(u32 base, u32 width, u32 x, u32 y, u32 psm) {
  return gs::PixelAddress(base, width, x, y, static_cast<gs::Psm>(psm)) / 4;
}

const AddressMap& AddressMap::BuildAddressMap(u32 first_block, u32 width, u32 psm, u32 pixel_width,
                                              u32 rows) {
  const auto parameters = std::tuple{first_block, width, psm, pixel_width, rows};
  if (parameters == built_) return *this;
  built_ = parameters;
  entries_.assign(kWords, 0);
  // Pixel x 3, y 2 stores 0x20004. Where two 16-bit pixels share a word, the later one in this
  // scan wins.
  for (u32 y = 0; y < rows; ++y)
    for (u32 x = 0; x < pixel_width; ++x)
      entries_[WordOf(first_block, width, x, y, psm) & (kWords - 1)] = (y << 16 | x) + 1;
  return *this;
}

}  // namespace ps2host::gpu_frontend
