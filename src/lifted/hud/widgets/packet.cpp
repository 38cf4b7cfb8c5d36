// The HUD packet: a widget opens it at the start of the current 2D buffer, appends texture and
// blend settings and sprites, and sends it in one transfer.
#include "lifted/hud/widgets/sprites.h"
#include "lifted/render/primitives/routines.h"

namespace lifted {

namespace {

// HUD coordinates are of a 640 x 448 screen; the GS's lines are half as many. Each half is
// rounded toward zero on its own, so an odd y and an odd h lose a line between them.
constexpr i32 kHudLeftWord = (2048 - 320) * 16;
constexpr i32 kHudTopWord = (2048 - 112) * 16;
constexpr i32 XWord(i32 x) { return x * 16 + kHudLeftWord; }
constexpr i32 YWord(i32 y) { return (y / 2) * 16 + kHudTopWord; }

// Texel coordinates become ST by this divisor (not the sheet's 256).
constexpr F32 kTexelsPerSt = 255.0f;

// Writes one word and leaves the next `gap` bytes as the buffer held them.
void PutWord(PacketWriter& packet, u32 word, u32 gap = 0) {
  packet.Word(word);
  if (gap != 0) packet.Skip<u8>(gap);
}

// The vertex after its colour: the corner's position at the front, with a drawing kick.
void PutCorner(PacketWriter& packet, i32 x_word, i32 y_word) {
  packet.Position(static_cast<u32>(x_word), static_cast<u32>(y_word), FlatVertexPair::kFrontDepth,
                  FlatVertexPair::kUsualFog);
}

// A textured sprite whose first vertex has no colour of its own: the sprite takes the second's.
// The glyph and the scaled sprite build exactly this and differ only in the second texel corner.
void PutHudSprite(i32 x, i32 y, i32 w, i32 h, Ptr<FlatColourWords> colour, F32 s0, F32 t0, F32 s1,
                  F32 t1) {
  PacketWriter packet(HudPacketCursor);
  packet.Put(TexturedTag(2, kBlendedSprite));
  const F32 one = 1.0f;
  PutWord(packet, (s0 / kTexelsPerSt).bits);
  PutWord(packet, (t0 / kTexelsPerSt).bits);
  PutWord(packet, one.bits, 4 + 16);  // the first vertex's RGBAQ is not written
  PutCorner(packet, XWord(x), YWord(y));
  PutWord(packet, (s1 / kTexelsPerSt).bits);
  PutWord(packet, (t1 / kTexelsPerSt).bits);
  PutWord(packet, one.bits, 4);
  packet.Copy(colour);
  PutCorner(packet, XWord(x) + w * 16, YWord(y) + (h / 2) * 16);
  HudPacketCursor = packet.cursor();
}

}  // namespace

void HudPacketBegin::Body() {
  const Ptr<void> buffer = Packet2dBuffers[Packet2dBufferIndex];
  HudPacketStart = buffer;
  HudPacketCursor = buffer;
}

void HudPacketFlush::Body() {
  const Ptr<void> start = HudPacketStart;
  const i32 quadwords = BytesBetween(start, HudPacketCursor) >> 4;
  KickGifScratchpadPacket.From(0x115C20, start, quadwords);
  Packet2dBufferIndex = Packet2dBufferIndex == 0 ? 1 : 0;
}

void HudSetTexture::Body(u64 tex0) {
  PacketWriter packet(HudPacketCursor);
  packet.Gif(HudSetUpTag(3));
  packet.Register(gs::Reg::kTex1_1, 0);  // nearest, no mipmaps
  packet.Register(gs::Reg::kTex0_1, tex0);
  packet.Register(gs::Reg::kClamp_1, 0);  // repeat both ways
  HudPacketCursor = packet.cursor();
}

// A enters as the whole register; B, C and D are shifted as words and sign-extended; FIX goes to
// the upper word.
void HudSetAlpha::Body(u64 a, i32 b, i32 c, i32 d, u64 fix) {
  const auto word = [](i32 field, i32 shift) {
    return static_cast<u64>(static_cast<i64>(static_cast<i32>(static_cast<u32>(field) << shift)));
  };
  const u64 alpha = a | word(b, 2) | word(c, 4) | word(d, 6) | fix << 32;
  PacketWriter packet(HudPacketCursor);
  packet.Gif(HudSetUpTag(1));
  packet.Register(gs::Reg::kAlpha_1, alpha);
  HudPacketCursor = packet.cursor();
}

// The texture rectangle has the size of the screen rectangle.
void HudDrawGlyph::Body(i32 x, i32 y, i32 w, i32 h, [[maybe_unused]] u64 sheet,
                        Ptr<FlatColourWords> colour, F32 s, F32 t) {
  PutHudSprite(x, y, w, h, colour, s, t, s + ToFloat(w), t + ToFloat(h));
}

void HudDrawScaledSprite::Body(i32 x, i32 y, i32 w, i32 h, [[maybe_unused]] u64 sheet,
                               Ptr<FlatColourWords> colour, F32 s0, F32 t0, F32 s1, F32 t1) {
  PutHudSprite(x, y, w, h, colour, s0, t0, s1, t1);
}

// White, with the alpha given; the first vertex's RGBAQ is not written.
void HudDrawFlatSprite::Body(i32 x, i32 y, i32 w, i32 h, u32 alpha) {
  PacketWriter packet(HudPacketCursor);
  packet.Put(FlatTag(kBlendedRect));
  packet.Skip();
  PutCorner(packet, XWord(x), YWord(y));
  packet.Rgba(255, 255, 255, alpha);
  PutCorner(packet, XWord(x) + w * 16, YWord(y) + (h / 2) * 16);
  HudPacketCursor = packet.cursor();
}

}  // namespace lifted
