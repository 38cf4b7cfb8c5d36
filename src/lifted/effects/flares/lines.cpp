// A line between two points of the world, projected and sent as a 2D packet.
#include "lifted/effects/flares/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/records/camera.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kDefaultDepthOffset = 400000;

// The vertex's position words go after its colour words, though written first.
void PutVertex(Ptr<Staging2dWords> staging, Ptr<IntVec4> projected, Ptr<IntVec4> colour,
               i32 depth_offset) {
  const Ptr<i32> at = staging->flat_cursor.Load().As<i32>();
  at[4] = projected->x;
  at[5] = projected->y;
  at[6] = projected->z + depth_offset;
  at[7] = projected->w;
  at[0] = colour->x;
  at[1] = colour->y;
  at[2] = colour->z;
  at[3] = colour->w;
  staging->flat_cursor = staging->flat_cursor.Load().As<void>(32);
}

}  // namespace

// Flat, in the GS's current context-1 settings, each end in its own colour. A depth offset of
// -1 stands for the usual one.
void DrawProjectedLineWithDepth::Body(Ptr<Vec4> a, Ptr<Vec4> b, Ptr<IntVec4> colour_a,
                                      Ptr<IntVec4> colour_b, i32 depth_offset) {
  Local<IntVec4[2]> projected;
  const Ptr<Staging2dWords> staging = Staging2d();
  staging->flat_cursor = Packet2dBuffers[Packet2dBufferIndex];
  LoadMatrixVu0(CameraMatrix);
  TransformPerspective(projected, a);
  TransformPerspective(projected + 1, b);
  const Quad tag = FlatTag(kFlatLine);
  staging->vertex_tag->words[1] = kFlatLine;
  staging->vertex_tag->words[2] = static_cast<u32>(tag.high);
  staging->vertex_tag->words[0] = static_cast<u32>(tag.low);
  staging->vertex_tag->words[3] = 0;
  MoveBlock(staging->flat_cursor, staging->vertex_tag, 16);
  staging->flat_cursor = staging->flat_cursor.Load().As<void>(16);
  const i32 offset = depth_offset == -1 ? kDefaultDepthOffset : depth_offset;
  const Ptr<IntVec4> colours[2] = {colour_a, colour_b};
  for (i32 end = 0; end < 2; ++end) {
    LoopHead();
    PutVertex(staging, projected + end, colours[end], offset);
  }
  const Ptr<void> start = Packet2dBuffers[Packet2dBufferIndex];
  const i32 quadwords = BytesBetween(start, staging->flat_cursor) >> 4;
  if (quadwords == 0) return;
  KickGifScratchpadPacket(start, quadwords);
  Packet2dBufferIndex = Packet2dBufferIndex == 0 ? 1 : 0;
}

}  // namespace lifted
