/*
 * Decodes the registers of the current primitive into values and joins a copy of them to its
 * corners. `DrawJob` then takes the extent of the corners along each axis, from which it derives
 * both the clipped bounds and the estimate of work.
 */
#include "runtime/gs/raster/draw_job.h"

#include <cmath>

namespace ps2host::gs {
namespace {

struct Extent {
  float min;
  float max;

  // The 1 keeps a flat shape from measuring zero: a level line from x = 10 to 20 counts as 11 by
  // 1.
  double Length() const { return static_cast<double>(max) - min + 1; }
};

// Needs at least one vertex, as the first one starts both ends.
Extent ExtentOf(std::span<const Vertex> vertices, float Vertex::* coordinate) {
  Extent extent{vertices[0].*coordinate, vertices[0].*coordinate};
  for (const Vertex& vertex : vertices) {
    extent = {std::min(extent.min, vertex.*coordinate), std::max(extent.max, vertex.*coordinate)};
  }
  return extent;
}

i32 Floor(float value) { return static_cast<i32>(std::floor(value)); }
i32 Ceil(float value) { return static_cast<i32>(std::ceil(value)); }

// For a sprite these are exactly its pixels: its right and bottom edges are left out.
PixelRect Enclose(PrimType type, Extent x, Extent y) {
  // A sprite from x = 10 to 20 covers pixels 10 to 19, and one from 10.5 to 20.5 covers 11 to 20.
  if (type == PrimType::kSprite)
    return {Ceil(x.min), Ceil(y.min), Ceil(x.max) - 1, Ceil(y.max) - 1};
  return {Floor(x.min), Floor(y.min), Ceil(x.max), Ceil(y.max)};
}

// A shape outside the scissor comes out empty: 700 to 710 against 0 to 639 gives 700 to 639.
PixelRect Clip(const PixelRect& rect, const Scissor& scissor) {
  return {std::max<i32>(rect.x0, scissor.scax0), std::max<i32>(rect.y0, scissor.scay0),
          std::min<i32>(rect.x1, scissor.scax1), std::min<i32>(rect.y1, scissor.scay1)};
}

}  // namespace

RasterState::RasterState(const RegisterFile& registers, std::shared_ptr<const Clut> clut) {
  // Decoded first, since `ctxt` picks the context that is read below.
  prim = Prim::Decode(registers.primitive.Effective());
  const ContextRegisters& context = registers.contexts[prim.ctxt];
  scissor = Scissor::Decode(context.scissor);
  texture = Texture(context, registers.texa, std::move(clut));
  fog_colour = Colour::Unpack(registers.fogcol & kRgbMask);
  test = Test::Decode(context.test);
  alpha = Alpha::Decode(context.alpha);
  pabe = Bit(registers.pabe, 0);
  colclamp = Bit(registers.colclamp, 0);
  fba = Bit(context.fba, 0);

  const Frame frame_register = Frame::Decode(context.frame);
  const Zbuf zbuf = Zbuf::Decode(context.zbuf);
  fbmsk = frame_register.fbmsk;
  zmsk = zbuf.zmsk;
  // The registers count pages, `PixelBuffer` counts blocks. The depth buffer takes its width from
  // the frame register.
  frame = {frame_register.fbp * kBlocksPerPage, frame_register.fbw, frame_register.psm};
  depth = {zbuf.zbp * kBlocksPerPage, frame_register.fbw, zbuf.psm};
}

DrawJob::DrawJob(const RasterState& raster_state, std::span<const Vertex> corners)
    : state(raster_state), vertex_count(static_cast<u32>(corners.size())) {
  // `vertices` has room for three corners, so a longer span must not be passed.
  std::copy(corners.begin(), corners.end(), vertices.begin());
  // Vertex coordinates come from 16-bit fields, so none of this can overflow.
  const Extent x = ExtentOf(corners, &Vertex::x);
  const Extent y = ExtentOf(corners, &Vertex::y);
  bounds = Clip(Enclose(state.prim.type, x, y), state.scissor);
  pixel_estimate =
      static_cast<u64>(x.Length() * y.Length() / (IsTriangle(state.prim.type) ? 2 : 1));
}

}  // namespace ps2host::gs
