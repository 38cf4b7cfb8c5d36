// The spine of the submenus' 2D drawing: the vertex data of one sprite, and the send of what was
// written into the current half of the 2D packet buffers.

#include "lifted/kit/vu0.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/render/primitives/routines.h"

namespace lifted {
namespace {

// An XYZ2 quadword as it is built: the window coordinates as floats, made 12.4 fixed point in
// place, then the depth over the third word. A fourth word of 0 kicks the drawing.
struct CornerQuad : Record {
  SIZE(16);
  FIELD(0x0, x, F32);
  FIELD(0x4, y, F32);
  FIELD(0x8, depth, i32);
  FIELD(0xC, no_kick, u32);
};

// The picture's top-left corner in GS window coordinates; a field is half the picture's lines.
constexpr F32 kWindowLeft = 1728.0f;
constexpr F32 kWindowTop = 1936.0f;
constexpr F32 kFieldScale = 0.5f;

void WriteCorner(Ptr<CornerQuad> corner, F32 x, F32 y, F32 depth) {
  using namespace vu0;
  corner->no_kick = 0;
  corner->x = x;
  corner->y = y;
  Load(vf16, corner);
  vf16 = ToFixed(vf16, 4);
  Store(corner, vf16);
  corner->depth = Trunc(depth);
}

}  // namespace

Ptr<void> SubmenuEmitPrimitive::Body(Ptr<void> at, Ptr<void> texture, Ptr<void> colour, F32 x,
                                     F32 y, F32 width, F32 height, F32 depth) {
  Ptr<Quadword> out = at.As<Quadword>();
  if (texture) MoveQuad(out++, texture);
  MoveQuad(out++, colour);
  const F32 left = x + kWindowLeft;
  WriteCorner(out++.As<CornerQuad>(), left, y * kFieldScale + kWindowTop, depth);

  if (texture) MoveQuad(out++, texture.As<Quadword>() + 1);
  MoveQuad(out++, colour);
  WriteCorner(out++.As<CornerQuad>(), left + width, (y + height) * kFieldScale + kWindowTop, depth);
  return out;
}

void Submenu2DGifPath3::Body(Ptr<void> end) {
  const i32 index = Packet2dBufferIndex;
  const Ptr<void> start = Packet2dBuffers[index];
  // A trailing part of a quadword is not sent.
  const i32 quadwords = static_cast<i32>(end.address - start.address) >> 4;
  if (quadwords <= 0) return;
  KickGifScratchpadPacket(start, quadwords);
  Packet2dBufferIndex = Packet2dBufferIndex == 0 ? 1 : 0;
}

}  // namespace lifted
