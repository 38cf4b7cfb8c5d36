// How a swapchain's images hold colour, and the conversion of overlay pixels into that form.
// Overlays are menus and text: they are shown at paper white, without the picture's highlights.
#pragma once

#include <cstddef>
#include <span>

#include "base/types.h"

namespace ps2gpu {

enum class OutputEncoding {
  kStandard,     // 8 bits of sRGB for each of B, G, R and A.
  kHdr10Packed,  // 10 bits of PQ for each of R, G and B, in the BT.2020 primaries.
  kHdr10Half,    // The same values as half floats.
  kScRgb,        // Linear half floats in the BT.709 primaries; 1.0 is 80 nits.
};

size_t BytesPerPixel(OutputEncoding encoding);

// From 0xAARRGGBB. `out` has room for BytesPerPixel for each.
void EncodePixels(std::span<const u32> pixels, OutputEncoding encoding, float paper_white_nits,
                  u8* out);

}  // namespace ps2gpu
