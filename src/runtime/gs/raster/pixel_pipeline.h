// What happens to one pixel of a primitive: texturing, fog, the three tests, blending and the
// writes. Threads may shade at once as long as they keep to different words of memory.
#pragma once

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

}  // namespace ps2host::gs
