// The textured sprite of the message box, the glyphs and the text window, which can bring its
// texture's state and palette with it.
#include "lifted/hud/message_box/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/render/primitives/routines.h"

namespace lifted {
namespace {

// The palette lies in a CLUT buffer four blocks of 64 pixels wide.
constexpr gs::TexClut kClutLayout{.cbw = 4};

void Stage(Ptr<Quadword> at, const gs::GifTag& tag) { StoreQuad(at, {tag.Encode(), tag.regs}); }

}  // namespace

void DrawTexturedSpriteClut::Body(Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> vertices,
                                  u64 tex0, Ptr<TexCoordPair> coordinates, u32 tag_word,
                                  u64 set_up) {
  const Ptr<Staging2dWords> staging = Staging2d();
  staging->texture_cursor = CurrentBuffer2d();
  PacketWriter packet(staging->texture_cursor);
  if (set_up == 1) {
    Stage(staging->texture_tag, SetUpTag(4));
    Stage(staging->palette_tag, SetUpTag(2));
    packet.Copy(staging->texture_tag);
    packet.Register(gs::Reg::kPrim, 0);
    packet.Register(gs::Reg::kTex1_1, gs::Tex1{});  // nearest texel
    packet.Register(gs::Reg::kTex0_1, tex0);
    packet.Register(gs::Reg::kClamp_1, gs::Clamp{});  // repeat
    packet.Copy(staging->palette_tag);
    packet.Register(gs::Reg::kTexClut, kClutLayout);
    packet.Register(gs::Reg::kTex2_1, tex0);
  }
  // The caller's word gives PRE, PRIM, the format and the register count; the list is fixed.
  StoreQuad(staging->vertex_tag, TexturedTag(2, tag_word));
  packet.Copy(staging->vertex_tag);
  const Ptr<F32> st = &coordinates->s0;
  for (i32 i = 0; i < 2; ++i) {
    LoopHead();
    packet.Stq(st[2 * i], st[2 * i + 1]);
    packet.Copy(colour);
    packet.Copy(i == 0 ? Ptr<void>(vertices->first) : Ptr<void>(vertices->second));
  }
  staging->texture_cursor = packet.cursor();
  Send2d(staging->texture_cursor);
}

}  // namespace lifted
