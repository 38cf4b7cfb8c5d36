// What happens to one pixel of a primitive: texturing, fog, the three tests, blending and the
// writes. Threads may shade at once as long as they keep to different words of memory.
#pragma once

#include <optional>
#include <span>

#include "runtime/gs/raster/draw_job.h"

namespace ps2host::gs {

// A primitive's attributes at one pixel.
struct Fragment {
  u32 x = 0;
  u32 y = 0;
  u32 z = 0;
  Colour colour;
  i32 fog = 0;
  float u = 0;  // In texels of level 0.
  float v = 0;
  float q = 1;
};

// The fragment must lie within the scissor. Returns whether the frame buffer was written.
bool ShadePixel(LocalMemory& memory, const RasterState& state, const Fragment& fragment);

// A row of fragments from left to right: the u of each, the texel that `SampleTexture` gives
// there as a packed colour, and `PixelBuffer::BitAddress` of each in the frame and, while the
// depth test is on, in the depth buffer; those buffers must have pixels.
struct SampledRow {
  std::span<const float> us;
  std::span<const u32> texels;
  std::span<const u32> frame_bits;
  std::span<const u32> depth_bits;
};

// `ShadePixel` for each fragment of the row that begins with `fragment`. Returns how many frame
// pixels were written.
u64 ShadeSampledRow(LocalMemory& memory, const RasterState& state, Fragment fragment,
                    const SampledRow& row);

// What `ShadePixel` stores for a fragment whose result depends neither on memory nor on its place:
// the word for the frame buffer and the depth, each only where it is written.
struct ConstantPixel {
  std::optional<u32> frame;
  std::optional<u32> depth;
};

// The stores for an untextured fragment that no test or blend makes read memory; none where
// they could depend on what memory holds.
std::optional<ConstantPixel> ConstantPixelOf(const RasterState& state, const Fragment& fragment);

}  // namespace ps2host::gs
