// The textured sprite of the message box, the glyphs and the text window, which can bring its
// texture's state and palette with it.
#include "lifted/hud/message_box/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/render/primitives/routines.h"

namespace lifted {
namespace {

// The drawers' staging of their GIF tags, and the write pointer of the 2D packet, in the
// scratchpad.
struct Packet2dStaging : Record {
  static constexpr u32 kAt = 0x90;
  SIZE(0x58);
  FIELD(0x90 - kAt, drawing_tag, Quadword);
  FIELD(0xA0 - kAt, texture_tag, Quadword);
  FIELD(0xB0 - kAt, palette_tag, Quadword);
  FIELD(0xE4 - kAt, cursor, Ptr<void>);
};

Ptr<Packet2dStaging> Staging() { return hw::Scratchpad.As<Packet2dStaging>(Packet2dStaging::kAt); }

// The palette lies in a CLUT buffer four blocks of 64 pixels wide.
constexpr gs::TexClut kClutLayout{.cbw = 4};

void Stage(Ptr<Quadword> at, const gs::GifTag& tag) { StoreQuad(at, {tag.Encode(), tag.regs}); }

gs::GifTag SetUpTag(u32 writes) {
  gs::GifTag tag = AddressDataTag(writes);
  tag.pre = true;  // PRIM 0
  return tag;
}

}  // namespace

void DrawTexturedSpriteClut::Body(Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> vertices,
                                  u64 tex0, Ptr<TexCoordPair> coordinates, u32 tag_word,
                                  u64 set_up) {
  const Ptr<Packet2dStaging> staging = Staging();
  staging->cursor = Packet2dBuffers[Packet2dBufferIndex];
  PacketWriter packet(staging->cursor);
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
  const gs::GifTag drawing =
      gs::GifTag::Decode(u64{tag_word} << 32 | PackedTag(2, {}).Encode(),
                         gs::GifRegs({gs::GifReg::kSt, gs::GifReg::kRgbaq, gs::GifReg::kXyzf2}));
  Stage(staging->drawing_tag, drawing);
  packet.Copy(staging->drawing_tag);
  const Ptr<F32> st = &coordinates->s0;
  for (i32 i = 0; i < 2; ++i) {
    LoopHead();
    packet.Stq(st[2 * i], st[2 * i + 1]);
    packet.Copy(colour);
    packet.Copy(i == 0 ? Ptr<void>(vertices->first) : Ptr<void>(vertices->second));
  }
  staging->cursor = packet.cursor();

  const Ptr<void> start = Packet2dBuffers[Packet2dBufferIndex];
  const i32 quadwords = ShiftRightSigned(static_cast<i32>(BytesBetween(start, staging->cursor)), 4);
  if (quadwords == 0) return;
  KickGifScratchpadPacket(start, quadwords);
  Packet2dBufferIndex = Packet2dBufferIndex == 0 ? 1 : 0;
}

}  // namespace lifted
