#include "runtime/gpu_frontend/draws/vertex_expansion.h"

#include <cmath>

namespace ps2host::gpu_frontend {

TexelScale TexelScale::For(bool fst, u32 tw, u32 th) {
  return {fst, std::ldexp(1.0f, -4 - static_cast<int>(std::min<u32>(tw, 10))),
          std::ldexp(1.0f, -4 - static_cast<int>(std::min<u32>(th, 10)))};
}

ps2gpu::DrawVertex ToDrawVertex(const gs::Vertex& v, const TexelScale& scale) {
  ps2gpu::DrawVertex out{.x = v.x,
                         .y = v.y,
                         .z = v.z,
                         .rgba = v.rgba,
                         .s = v.s,
                         .t = v.t,
                         .q = v.q,
                         .fog = static_cast<u8>(v.fog)};
  if (scale.fst) {
    out.s = static_cast<float>(v.u) * scale.s;
    out.t = static_cast<float>(v.v) * scale.t;
    out.q = 1.0f;
  }
  return out;
}

void SpriteVertices(const ps2gpu::DrawVertex& a, const ps2gpu::DrawVertex& b,
                    ps2gpu::DrawVertex* out) {
  const auto corner = [&](bool right, bool bottom) {
    ps2gpu::DrawVertex v = b;
    v.x = right ? b.x : a.x;
    v.s = right ? b.s : a.s;
    v.y = bottom ? b.y : a.y;
    v.t = bottom ? b.t : a.t;
    return v;
  };
  out[0] = corner(false, false);
  out[0].q = a.q;
  out[1] = corner(true, false);
  out[2] = corner(false, true);
  out[3] = corner(true, false);
  out[4] = corner(true, true);
  out[5] = corner(false, true);
}

namespace {

ps2gpu::DrawVertex At(ps2gpu::DrawVertex v, float x, float y) {
  v.x = x;
  v.y = y;
  return v;
}

// A point goes to the nearest pixel, a half to the one to the right or below.
void Point(const ps2gpu::DrawVertex& p, bool upscaled, ExpandedPrimitive& out) {
  const float x = std::floor(p.x + 0.5f), y = std::floor(p.y + 0.5f);
  const float x0 = upscaled ? x : x - 0.5f;
  const float y0 = upscaled ? y : y - 0.5f;
  const ps2gpu::DrawVertex a = At(p, x0, y0);
  const ps2gpu::DrawVertex b = At(p, x0 + 1, y0 + 1);
  SpriteVertices(a, b, out.vertices.data());
  out.vertices[0].q = p.q;
  out.count = 6;
  out.gouraud = false;
}

// A line is a quad one pixel wide around it. Across the line, a position half way between two
// pixels goes to the one below or to the right, as the GS rounds halves away from zero.
void Line(const ps2gpu::DrawVertex& v0, const ps2gpu::DrawVertex& v1, bool upscaled,
          ExpandedPrimitive& out) {
  const bool x_major = std::fabs(v1.x - v0.x) >= std::fabs(v1.y - v0.y);
  const float e = (x_major ? v1.x >= v0.x : v1.y >= v0.y) ? 0.5f : -0.5f;
  ps2gpu::DrawVertex k1, k2, k3, k4;
  if (upscaled) {
    // The quad covers the GS pixels whose row (or column) the ends round to.
    const auto pixel = [](float position) { return std::floor(position + 0.5f); };
    if (x_major) {
      const float x1 = v1.x == v0.x ? v1.x + 1 : v1.x;
      const float y0 = pixel(v0.y), y1 = pixel(v1.y);
      k1 = At(v0, v0.x, y0), k2 = At(v1, x1, y1);
      k3 = At(v0, v0.x, y0 + 1), k4 = At(v1, x1, y1 + 1);
    } else {
      const float y1 = v1.y == v0.y ? v1.y + 1 : v1.y;
      const float x0 = pixel(v0.x), x1 = pixel(v1.x);
      k1 = At(v0, x0, v0.y), k2 = At(v1, x1, y1);
      k3 = At(v0, x0 + 1, v0.y), k4 = At(v1, x1 + 1, y1);
    }
  } else {
    // Pixel centres lie on whole coordinates, so the quad's edges would pass through the centres
    // of both pixels of a half, at an end or across the line; a sixty-fourth of a pixel, below
    // the GS's sixteenths, moves the whole quad past the upper or left one.
    constexpr float kHalfGoesOn = 1.0f / 64;
    const float x0 = v0.x + kHalfGoesOn, y0 = v0.y + kHalfGoesOn;
    const float x1 = v1.x + kHalfGoesOn, y1 = v1.y + kHalfGoesOn;
    if (x_major) {
      // Half a pixel past each end, along the line, so that both ends are drawn.
      const float slope = v1.x == v0.x ? 0.0f : (v1.y - v0.y) / (v1.x - v0.x);
      const float d = e * slope;
      k1 = At(v0, x0 - e, y0 - d - 0.5f), k2 = At(v1, x1 + e, y1 + d - 0.5f);
      k3 = At(v0, x0 - e, y0 - d + 0.5f), k4 = At(v1, x1 + e, y1 + d + 0.5f);
    } else {
      const float slope = v1.y == v0.y ? 0.0f : (v1.x - v0.x) / (v1.y - v0.y);
      const float d = e * slope;
      k1 = At(v0, x0 - d - 0.5f, y0 - e), k2 = At(v1, x1 + d - 0.5f, y1 + e);
      k3 = At(v0, x0 - d + 0.5f, y0 - e), k4 = At(v1, x1 + d + 0.5f, y1 + e);
    }
  }
  out.vertices = {k1, k2, k3, k2, k4, k3};
  out.count = 6;
}

}  // namespace

ExpandedPrimitive ExpandPrimitive(gs::Prim prim, std::span<const gs::Vertex> queue,
                                  const TexelScale& scale, bool upscaled) {
  ExpandedPrimitive out;
  out.gouraud = prim.iip;
  const auto vertex = [&](size_t index) { return ToDrawVertex(queue[index], scale); };
  switch (prim.type) {
    case gs::PrimType::kSprite:
      if (queue.size() < 2) return out;
      SpriteVertices(vertex(queue.size() - 2), vertex(queue.size() - 1), out.vertices.data());
      out.count = 6;
      out.gouraud = false;
      return out;
    case gs::PrimType::kPoint:
      if (queue.empty()) return out;
      Point(vertex(queue.size() - 1), upscaled, out);
      return out;
    case gs::PrimType::kLine:
    case gs::PrimType::kLineStrip:
      if (queue.size() < 2) return out;
      Line(vertex(queue.size() - 2), vertex(queue.size() - 1), upscaled, out);
      // Flat lines take the colour of their second vertex.
      if (!prim.iip)
        for (ps2gpu::DrawVertex& v : out.vertices) v.rgba = vertex(queue.size() - 1).rgba;
      return out;
    case gs::PrimType::kTriangle:
    case gs::PrimType::kTriangleStrip:
    case gs::PrimType::kTriangleFan:
      if (queue.size() < 3) return out;
      for (size_t i = 0; i < 3; ++i) out.vertices[i] = vertex(queue.size() - 3 + i);
      out.count = 3;
      return out;
    case gs::PrimType::kReserved: return out;
  }
  return out;
}

}  // namespace ps2host::gpu_frontend
