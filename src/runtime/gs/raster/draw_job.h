// A primitive with all that is needed to draw it later, on any thread, while the registers go on
// changing.
#pragma once

#include <span>

#include "runtime/gs/raster/texture.h"
#include "runtime/gs/registers/pixel.h"
#include "runtime/gs/vertex.h"

namespace ps2host::gs {

// The registers that apply to the current primitive, decoded.
struct RasterState {
  RasterState() = default;
  RasterState(const RegisterFile& registers, std::shared_ptr<const Clut> clut);

  Prim prim;
  Scissor scissor;
  Texture texture;
  Colour fog_colour;
  Test test;
  Alpha alpha;
  bool pabe = false;
  bool colclamp = true;
  bool fba = false;
  u32 fbmsk = 0;
  bool zmsk = false;
  PixelBuffer frame;
  PixelBuffer depth;
};

// Pixels from (x0, y0) to (x1, y1), both included.
struct PixelRect {
  i32 x0 = 0;
  i32 y0 = 0;
  i32 x1 = -1;
  i32 y1 = -1;

  bool empty() const { return x1 < x0 || y1 < y0; }
  bool Contains(i32 x, i32 y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct DrawJob {
  DrawJob(const RasterState& raster_state, std::span<const Vertex> corners);

  RasterState state;
  std::array<Vertex, 3> vertices;
  u32 vertex_count = 0;
  // Holds every pixel that may be drawn, and lies within the scissor.
  PixelRect bounds;
  // A rough measure of the work, by which a batch is found worth sharing out.
  u64 pixel_estimate = 0;
};

}  // namespace ps2host::gs
