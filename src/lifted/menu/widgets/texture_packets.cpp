// The textured primitives of the menu widgets, each appended to the menu's sub-chain as a packet of
// its own: its DMA tag, the VIF codes that pass it on, the texture and blend registers, then a
// sprite given by two corners, or a quad whose left and right edges take their own colours.
#include "lifted/kit/packet.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

namespace {

constexpr u64 kTex1Fields = 0xFFF001803FD;  // LCM, MXL, MMAG, MMIN, MTBA, L and K
constexpr u64 kClampBoth = 5;               // clamp in u and in v
constexpr u32 kSpriteGifQuadwords = 13;
constexpr u32 kQuadGifQuadwords = 19;
constexpr u32 kHalfTexel = 8;

// The GS's 12.4 words for a sprite's corner: x in pixels and y in frame lines, each from the
// field's first pixel, and z as a whole number.
constexpr i32 kSpriteLeft = 0x6C00;
constexpr i32 kSpriteTop = 0x7900;
u32 SpriteX(F32 x) { return static_cast<u32>(Trunc(x) * 16 + kSpriteLeft); }
u32 SpriteY(F32 y) { return static_cast<u32>(Trunc(y) * 8 + kSpriteTop); }
u32 SpriteZ(F32 z) { return static_cast<u32>(Trunc(z) * 16); }
u32 Channel(F32 value) { return static_cast<u32>(Trunc(value)) & 0xFF; }

constexpr gs::Prim TexturedPrim(gs::PrimType type, bool blended) {
  return {.type = type, .iip = true, .tme = true, .abe = blended, .fst = true};
}

// Both packets open alike: the tag, FLUSH and DIRECTHL over the rest, and five A+D writes.
PacketWriter OpenTexturedPacket(u32 tag_id, u32 gif_quadwords, i32 texture, u64 selectors,
                                u64 fix) {
  PacketWriter packet(MenuSubChain2Ptr);
  packet.Dma({.id = static_cast<DmaTagId>(tag_id), .quadwords = 1 + gif_quadwords});
  packet.Words(VifCode::Nop(), VifCode::Nop(), VifCode::Flush(), VifCode::Directhl(gif_quadwords));
  gs::GifTag registers = AddressDataTag(5);
  registers.eop = false;
  packet.Gif(registers);
  const Ptr<MenuTexture> entry = MenuTextureList[texture];
  packet.Register(gs::Reg::kTex0_1, entry->tex0);
  packet.Register(gs::Reg::kTex1_1, entry->tex1 & kTex1Fields);
  packet.Register(gs::Reg::kClamp_1, kClampBoth);
  packet.Register(gs::Reg::kAlpha_1, fix << 32 | selectors);
  packet.Register(gs::Reg::kPabe, 0);
  return packet;
}

}  // namespace

void EmitSpritePacket::Body(i32 texture, Ptr<MenuSpriteRecord> sprite, u32 tag_id) {
  const u64 selectors = sprite->blend_selectors;
  const u64 fix = sprite->blend_fix;
  PacketWriter packet = OpenTexturedPacket(tag_id, kSpriteGifQuadwords, texture, selectors, fix);
  const gs::Prim prim = TexturedPrim(gs::PrimType::kSprite, sprite->blended != 0);
  packet.Gif(PackedTag(1,
                       {gs::GifReg::kUv, gs::GifReg::kRgbaq, gs::GifReg::kXyzf2, gs::GifReg::kUv,
                        gs::GifReg::kRgbaq, gs::GifReg::kXyzf2},
                       prim));
  // The first corner at the middle of its texel, the second on its texel's edge.
  packet.Uv(static_cast<u32>(sprite->u0 * 16) + kHalfTexel,
            static_cast<u32>(sprite->v0 * 16) + kHalfTexel);
  const u32 red = Channel(sprite->red), green = Channel(sprite->green);
  const u32 blue = Channel(sprite->blue), alpha = Channel(sprite->alpha);
  packet.Rgba(red, green, blue, alpha);
  packet.Position(SpriteX(sprite->x0), SpriteY(sprite->y0), SpriteZ(sprite->z0));
  packet.Uv(static_cast<u32>(sprite->u1 * 16), static_cast<u32>(sprite->v1 * 16));
  packet.Rgba(red, green, blue, alpha);
  packet.Position(SpriteX(sprite->x1), SpriteY(sprite->y1), SpriteZ(sprite->z1));
  MenuSubChain2Ptr = packet.cursor();
}

// A strip of four vertices: top-left, bottom-left, top-right, bottom-right. Only the first takes
// the first texel and the first depth; the other three share the second texel and depth.
void EmitGradientQuadPacket::Body(i32 texture, Ptr<MenuQuadParams> quad, u32 tag_id) {
  const u64 selectors = quad->blend_selectors;
  const u64 fix = quad->blend_fix;
  PacketWriter packet = OpenTexturedPacket(tag_id, kQuadGifQuadwords, texture, selectors, fix);
  const gs::Prim prim = TexturedPrim(gs::PrimType::kTriangleStrip, quad->blended != 0);
  packet.Gif(
      PackedTag(1,
                {gs::GifReg::kUv, gs::GifReg::kRgbaq, gs::GifReg::kXyzf2, gs::GifReg::kUv,
                 gs::GifReg::kRgbaq, gs::GifReg::kXyzf2, gs::GifReg::kUv, gs::GifReg::kRgbaq,
                 gs::GifReg::kXyzf2, gs::GifReg::kUv, gs::GifReg::kRgbaq, gs::GifReg::kXyzf2},
                prim));
  const auto colour = [&](Ptr<F32> rgba) {
    packet.Rgba(Channel(rgba[0]), Channel(rgba[1]), Channel(rgba[2]), Channel(rgba[3]));
  };
  packet.Uv(static_cast<u32>(quad->u0 * 16) + kHalfTexel,
            static_cast<u32>(quad->v0 * 16) + kHalfTexel);
  colour(quad->left_colour);
  packet.Position(SpriteX(quad->x0), SpriteY(quad->y0), SpriteZ(quad->z0));
  packet.Uv(static_cast<u32>(quad->u1 * 16), static_cast<u32>(quad->v1 * 16));
  colour(quad->left_colour);
  packet.Position(SpriteX(quad->x0), SpriteY(quad->y1), SpriteZ(quad->z1));
  packet.Uv(static_cast<u32>(quad->u1 * 16), static_cast<u32>(quad->v1 * 16));
  colour(quad->right_colour);
  packet.Position(SpriteX(quad->x1), SpriteY(quad->y0), SpriteZ(quad->z1));
  packet.Uv(static_cast<u32>(quad->u1 * 16), static_cast<u32>(quad->v1 * 16));
  colour(quad->right_colour);
  packet.Position(SpriteX(quad->x1), SpriteY(quad->y1), SpriteZ(quad->z1));
  MenuSubChain2Ptr = packet.cursor();
}

}  // namespace lifted
