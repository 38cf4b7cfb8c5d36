// One textured HUD sprite, built and sent on its own: its texture settings and its two vertices,
// every value of which the caller gives ready for the GS.
#include "lifted/hud/widgets/sprites.h"
#include "lifted/render/primitives/routines.h"

namespace lifted {

namespace {

constexpr i32 kDepthFFFD = 0xFFFD0, kDepthFFFE = 0xFFFE0;

// Fills the depth of both corners and clears their fog words.
void SetDepth(Ptr<FlatVertexPair> vertices, i32 depth_word) {
  vertices->first->z = depth_word;
  vertices->first->w = 0;
  vertices->second->z = depth_word;
  vertices->second->w = 0;
}

}  // namespace

void HudDrawSprite::Body(Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> vertices, u64 tex0,
                         Ptr<TexCoordPair> st, u32 tag_word) {
  const Ptr<Staging2dWords> staging = Staging2d();
  const Ptr<void> start = Packet2dBuffers[Packet2dBufferIndex];
  StoreQuad(staging->texture_tag, Quad{HudSetUpTag(3).Encode(), HudSetUpTag(3).regs});
  staging->texture_cursor = start;
  PacketWriter packet(staging->texture_cursor);
  packet.Copy(staging->texture_tag);
  StoreQuad(staging->vertex_tag, TexturedTag(2, tag_word));
  packet.Register(gs::Reg::kTex1_1, 0);  // nearest, no mipmaps
  packet.Register(gs::Reg::kTex0_1, tex0);
  packet.Register(gs::Reg::kClamp_1, 0);  // repeat both ways
  packet.Copy(staging->vertex_tag);
  const Ptr<u32> texels = st.As<u32>();
  const Ptr<IntVec4> corners[2] = {vertices->first, vertices->second};
  for (i32 i = 0; i < 2; ++i) {
    LoopHead();
    const F32 one = 1.0f;
    packet.Words(texels[2 * i], texels[2 * i + 1], one.bits, 0);  // ST as the caller gave it
    packet.Copy(colour);
    packet.Copy(corners[i]);
  }
  staging->texture_cursor = packet.cursor();

  const Ptr<void> buffer = Packet2dBuffers[Packet2dBufferIndex];
  KickGifScratchpadPacket.From(0x115BB8, buffer,
                               BytesBetween(buffer, staging->texture_cursor) / 16);
  Packet2dBufferIndex = Packet2dBufferIndex == 0 ? 1 : 0;
}

// The callers give only the corners' positions; both continue in the drawer with the blended tag.
void HudDrawSpriteDepthFFFD::Body(Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> vertices,
                                  u64 tex0, Ptr<TexCoordPair> st) {
  SetDepth(vertices, kDepthFFFD);
  HudDrawSprite(colour, vertices, tex0, st, kBlendedSprite);
}

void HudDrawSpriteDepthFFFE::Body(Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> vertices,
                                  u64 tex0, Ptr<TexCoordPair> st) {
  SetDepth(vertices, kDepthFFFE);
  HudDrawSprite(colour, vertices, tex0, st, kBlendedSprite);
}

}  // namespace lifted
