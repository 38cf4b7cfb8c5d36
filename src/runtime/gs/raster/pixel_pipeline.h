// What happens to one pixel of a primitive: texturing, fog, the three tests, blending and the
// writes. Threads may shade at once as long as they keep to different words of memory.
#pragma once

#include <optional>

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

// The same with the texel that `SampleTexture` gives for the fragment, as a packed colour.
bool ShadeSampledPixel(LocalMemory& memory, const RasterState& state, const Fragment& fragment,
                       u32 texel);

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
