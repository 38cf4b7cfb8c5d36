// One glyph cell of the menu's text as a packet of the sub-chain: the glyph image's texture and
// the blend of the pass, then a blended sprite over the cell.
#include "lifted/kit/packet.h"
#include "lifted/menu/text/routines.h"

namespace lifted {
namespace {

// The glyph image: 256 x 256 4-bit texels, 256 wide, with alpha, modulated, and its palette of
// 16 32-bit colours at block 0x3C85, loaded every time. The caller ORs in its block.
constexpr u64 kGlyphTexture = 0x800790A621410000;
constexpr u64 kLinear = 0x60;
constexpr u64 kClampBoth = 5;
constexpr u32 kGifQuadwords = 13;
constexpr u32 kHalfTexel = 8;
constexpr u32 kGlyphDepth = 16;
constexpr u32 kLeftOffset = 0x6C00;
constexpr u32 kTopOffset = 0x7900;

// 12.4 words: x counts pixels and y frame lines, which are half the menu's. They wrap in 32 bits.
u32 ScreenX(F32 x) { return static_cast<u32>(Trunc(x)) * 16 + kLeftOffset; }
u32 ScreenY(F32 y) { return static_cast<u32>(Trunc(y)) * 8 + kTopOffset; }

}  // namespace

void EmitGlyphSpritePacket::Body(Ptr<GlyphSpriteBlock> block, u32 tag_id, u64 texture) {
  PacketWriter packet(MenuSubChain2Ptr);
  packet.Words(tag_id << 28 | (kGifQuadwords + 1), 0, 0, 0);
  packet.Words(VifCode::Nop(), VifCode::Nop(), VifCode::Flush(), VifCode::Directhl(kGifQuadwords));
  gs::GifTag registers = AddressDataTag(5);
  registers.eop = false;
  packet.Gif(registers);
  packet.Register(gs::Reg::kTex0_1, texture | kGlyphTexture);
  packet.Register(gs::Reg::kTex1_1, kLinear);
  packet.Register(gs::Reg::kClamp_1, kClampBoth);
  const u64 selectors = block->blend_selectors;
  const u64 fix = block->blend_fix;
  packet.Register(gs::Reg::kAlpha_1, selectors | fix << 32);
  packet.Register(gs::Reg::kPabe, 0);
  const gs::Prim sprite{
      .type = gs::PrimType::kSprite, .iip = true, .tme = true, .abe = true, .fst = true};
  packet.Gif(PackedTag(1,
                       {gs::GifReg::kUv, gs::GifReg::kRgbaq, gs::GifReg::kXyzf2, gs::GifReg::kUv,
                        gs::GifReg::kRgbaq, gs::GifReg::kXyzf2},
                       sprite));
  // The first corner half a texel inside the cell, the second on its edge.
  packet.Uv(static_cast<u32>(block->u0) << 4 | kHalfTexel,
            static_cast<u32>(block->v0) << 4 | kHalfTexel);
  const u32 red = static_cast<u32>(Trunc(block->red));
  const u32 green = static_cast<u32>(Trunc(block->green));
  const u32 blue = static_cast<u32>(Trunc(block->blue));
  const u32 alpha = static_cast<u32>(Trunc(block->alpha));
  packet.Rgba(red, green, blue, alpha);
  packet.Position(ScreenX(block->left), ScreenY(block->top), kGlyphDepth);
  packet.Uv(static_cast<u32>(block->u1) << 4, static_cast<u32>(block->v1) << 4);
  packet.Rgba(red, green, blue, alpha);
  packet.Position(ScreenX(block->right), ScreenY(block->bottom), kGlyphDepth);
  MenuSubChain2Ptr = packet.cursor();
}

}  // namespace lifted
