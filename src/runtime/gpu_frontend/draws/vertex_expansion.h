// Turns one GS primitive into the renderer's triangles: three vertices for a triangle, six for a
// sprite, a point or a line. Pure; any thread.
#pragma once

#include <array>
#include <span>

#include "gpu/draw_records.h"
#include "runtime/gs/registers/vertex.h"
#include "runtime/gs/vertex.h"

namespace ps2host::gpu_frontend {

struct ExpandedPrimitive {
  std::array<ps2gpu::DrawVertex, 6> vertices{};
  u32 count = 0;  // 0 when the queue held too few vertices
  bool gouraud = true;
};

// How texture coordinates are taken: from U and V scaled to the texture, or as S, T and Q.
struct TexelScale {
  bool fst = false;
  float s = 1;  // 1 / (16 * width)
  float t = 1;

  static TexelScale For(bool fst, u32 tw, u32 th);
};

ps2gpu::DrawVertex ToDrawVertex(const gs::Vertex& vertex, const TexelScale& scale);

// The six vertices of a sprite between two corners: z, colour and fog of the second corner, q of
// the first on the first vertex.
void SpriteVertices(const ps2gpu::DrawVertex& a, const ps2gpu::DrawVertex& b,
                    ps2gpu::DrawVertex* out);

// `upscaled` draws points and lines a whole pixel wide from their start, as an upscaled target's
// pixels need.
ExpandedPrimitive ExpandPrimitive(gs::Prim prim, std::span<const gs::Vertex> queue,
                                  const TexelScale& scale, bool upscaled);

}  // namespace ps2host::gpu_frontend
