// A flat, alpha-blended rectangle of a packed colour, waited for before it returns.
#include "lifted/hud/message_box/drawing.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/records/screen.h"
#include "lifted/render/primitives/routines.h"

namespace lifted {

// The sprite is drawn in context 1, yet the blend set here is context 2's.
i32 DrawTranslucentRect::Body(i32 x, i32 y, i32 width, i32 height, u32 colour, i32 alpha) {
  message_box::SetTranslucentBlend(0);
  const Ptr<Staging2dWords> staging = Staging2d();
  const Ptr<void> start = Packet2dBuffers[Packet2dBufferIndex];
  staging->flat_cursor = start;
  Local<FlatColourWords> colours;
  colours->r = static_cast<i32>(colour >> 16 & 0xFF);
  colours->g = static_cast<i32>(colour >> 8 & 0xFF);
  colours->b = static_cast<i32>(colour & 0xFF);
  colours->a = alpha;
  Local<FlatVertexPair> corners;
  corners->first->Set(ScreenX(x), ScreenY(y), 0, 0);
  corners->second->Set(ScreenX(x + width), ScreenY(y + height), 0, 0);

  StoreQuad(staging->vertex_tag, FlatTag(kBlendedRect));
  PacketWriter packet(staging->flat_cursor);
  packet.Copy(staging->vertex_tag);
  staging->flat_cursor = packet.cursor();
  Ptr<IntVec4> corner = corners->first;
  for (i32 i = 0; i < 2; ++i, ++corner) {
    LoopHead();
    packet.Copy(colours);
    packet.Copy(corner);
    staging->flat_cursor = packet.cursor();
  }

  const i32 quadwords = BytesBetween(start, staging->flat_cursor) / 16;
  KickGifScratchpadPacket(start, quadwords);
  Packet2dBufferIndex = Packet2dBufferIndex == 0 ? 1 : 0;
  message_box::WaitForGif();
  return 0;
}

}  // namespace lifted
