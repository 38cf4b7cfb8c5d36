// What the HUD's packet builders send to the GS, decoded register by register.
#include <algorithm>
#include <bit>

#include "lifted/hud/widgets/routines.h"
#include "lifted/render/primitives/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using gs::Reg;
using ::testing::ElementsAreArray;

constexpr u8 kLeftOver = 0xAB;  // what the buffers held before
constexpr u64 kSheet = 0x2007EC0622C11580;

// Divides in F32 so that the rounding matches the routines, then hands back a host float for
// comparison with decoded ST values.
float Over255(float texels) {
  const F32 quotient = F32::FromBits(std::bit_cast<u32>(texels)) / F32(255.0f);
  return std::bit_cast<float>(quotient.bits);
}

// Lets the builders write real packets into two planted buffers and decodes each one at the moment
// it is sent. The tests thus check register writes rather than byte layouts, except where the
// layout itself matters.
class HudSprites : public GameTest {
 protected:
  HudSprites() {
    for (i32 i = 0; i < 2; ++i) {
      // The filler makes unwritten words recognisable: a decoded value of 0xAB was left by the
      // builder, not stored by it.
      Plant(buffers[i], std::vector<u8>(512, kLeftOver));
      Packet2dBuffers[i] = buffers[i];
    }
    // Starting at 1 makes the first packet come from the second buffer and the flip lead back to
    // 0.
    Packet2dBufferIndex = 1;
    Stub(KickGifScratchpadPacket, [this](Ptr<void> packet, i32 quadwords) {
      sent.push_back({packet.address, quadwords,
                      quadwords > 0 ? DecodeGif(packet, static_cast<u32>(quadwords))
                                    : std::vector<DecodedWrite>{}});
    });
    // Blue is wider than a byte on purpose: 0x123 must reach the GS as 0x23.
    colour->r = 0x80, colour->g = 0x40, colour->b = 0x123, colour->a = 0x80;
  }

  struct Sent {
    u32 at;
    i32 quadwords;
    std::vector<DecodedWrite> writes;
  };
  std::vector<Sent> sent;
  const Ptr<u8> buffers[2] = {NewBytes(512).As<u8>(), NewBytes(512).As<u8>()};
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  // The colour as the GS takes it: the low byte of each word.
  const gs::Rgbaq kColour{0x80, 0x40, 0x23, 0x80, 1.0f};
  // Expected at the first vertex of glyphs, scaled sprites and flat sprites. These are flat
  // shaded, and the GS then takes the colour of the last vertex, so the first one has no effect on
  // the picture.
  const gs::Rgbaq kLeftOverColour{kLeftOver, kLeftOver, kLeftOver, kLeftOver, 1.0f};
  // Both are PRIM values for a sprite with blending on; 0x56 also has the texture bit (0x10) set.
  static constexpr u32 kBlendedSprite = 0x56, kFlatSprite = 0x46;
};

// Begin picks the buffer, each call appends at the cursor, and flush sends the whole run once and
// flips the index. Settings must come before the glyphs they apply to, since the GS takes the
// writes in order.
TEST_F(HudSprites, AHudPacketCarriesItsSettingsAndGlyphsInOneTransferFromTheCurrentBuffer) {
  HudPacketBegin();
  HudSetTexture(kSheet);
  HudSetAlpha(0, 1, 0, 1, 0x80);
  // x is 0x6C00 + 10 * 16 = 0x6CA0. y is -3 / 2 = -1 line, giving 0x78F0, and the height is 9 / 2
  // = 4 lines, giving 0x7930. The texels still span all nine rows, from 20 to 29.
  HudDrawGlyph(10, -3, 16, 9, kSheet, colour, 10.0f, 20.0f);  // y halves toward zero
  HudDrawGlyph(0, 5, 255, 7, kSheet, colour, 0.0f, 248.0f);   // odd y and odd h lose a line
  HudPacketFlush();

  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at, buffers[1].address);
  // Four quadwords for the texture, two for the alpha setting and seven for each glyph.
  EXPECT_EQ(sent[0].quadwords, 4 + 2 + 7 + 7);
  EXPECT_THAT(stub_calls(), ElementsAre(FieldsAre(KickGifScratchpadPacket.pc,
                                                  "KickGifScratchpadPacket", 0x115C20)));
  EXPECT_EQ(Packet2dBufferIndex, 0);
  // The cursor isn't rewound by the flush; it still marks the end of the packet until the next
  // begin.
  EXPECT_EQ(BytesBetween(HudPacketStart, HudPacketCursor), 20 * 16);
  EXPECT_THAT(sent[0].writes,
              ElementsAreArray({
                  Writes(Reg::kPrim, 0),
                  Writes(Reg::kTex1_1, 0),
                  Writes(Reg::kTex0_1, kSheet),
                  Writes(Reg::kClamp_1, 0),
                  Writes(Reg::kPrim, 0),
                  Writes(Reg::kAlpha_1, u64{0x80} << 32 | 0x44),
                  Writes(Reg::kPrim, kBlendedSprite),
                  Writes(Reg::kSt, gs::St{Over255(10), Over255(20)}),
                  Writes(Reg::kRgbaq, kLeftOverColour),  // the first vertex's colour is not written
                  Writes(Reg::kXyzf2, gs::Xyzf{0x6CA0, 0x78F0, 0xFFFFF, 1}),
                  Writes(Reg::kSt, gs::St{Over255(26), Over255(29)}),
                  Writes(Reg::kRgbaq, kColour),
                  Writes(Reg::kXyzf2, gs::Xyzf{0x6DA0, 0x7930, 0xFFFFF, 1}),
                  Writes(Reg::kPrim, kBlendedSprite),
                  Writes(Reg::kSt, gs::St{0.0f, Over255(248)}),
                  Writes(Reg::kRgbaq, kLeftOverColour),
                  Writes(Reg::kXyzf2, gs::Xyzf{0x6C00, 0x7920, 0xFFFFF, 1}),
                  Writes(Reg::kSt, gs::St{1.0f, 1.0f}),  // 255 texels are exactly 1
                  Writes(Reg::kRgbaq, kColour),
                  Writes(Reg::kXyzf2, gs::Xyzf{0x6C00 + 255 * 16, 0x7950, 0xFFFFF, 1}),
              }));
  // The unwritten words of a glyph keep the buffer's bytes.
  const Ptr<u8> glyph = buffers[1] + 6 * 16;
  // The glyph starts after the six quadwords of settings. The offsets checked are the unused
  // fourth word of both ST quadwords (0x1C and 0x4C) and the whole of the first colour (0x20 to
  // 0x2F).
  for (const i32 at : {0x1C, 0x1F, 0x20, 0x2F, 0x4C, 0x4F}) EXPECT_EQ(glyph[at], kLeftOver) << at;
}

// The send routine is called even with a size of zero, and each flush flips the index, 0 to 1 and
// back to 0. Begin and flush must therefore stay paired.
TEST_F(HudSprites, AnEmptyPacketIsSentAsNoQuadwordsAndStillFlipsTheBuffers) {
  Packet2dBufferIndex = 0;
  HudPacketBegin();
  HudPacketFlush();
  HudPacketBegin();
  HudPacketFlush();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].at, buffers[0].address);
  EXPECT_EQ(sent[0].quadwords, 0);
  EXPECT_EQ(sent[1].at, buffers[1].address);
  EXPECT_EQ(Packet2dBufferIndex, 0);
}

TEST_F(HudSprites, AScaledSpriteTakesBothTexelCornersAndAFlatSpriteIsWhite) {
  HudPacketBegin();
  HudDrawScaledSprite(10, 0, 16, 8, kSheet, colour, 10.0f, 4.0f, 2.0f, 255.0f);
  // Covers the whole screen: 640 * 16 puts the right edge at 0x9400, and 448 halves to 224 lines,
  // ending at 0x8700. The alpha 0x140 keeps its low byte, 0x40.
  HudDrawFlatSprite(0, 0, 640, 448, 0x140);
  HudPacketFlush();

  ASSERT_EQ(sent.size(), 1u);
  // The flat sprite needs only five quadwords, a tag and a colour and position for each corner, as
  // it has no texture coordinates.
  EXPECT_EQ(sent[0].quadwords, 7 + 5);
  EXPECT_THAT(sent[0].writes,
              ElementsAreArray({
                  Writes(Reg::kPrim, kBlendedSprite),
                  Writes(Reg::kSt, gs::St{Over255(10), Over255(4)}),
                  Writes(Reg::kRgbaq, kLeftOverColour),
                  Writes(Reg::kXyzf2, gs::Xyzf{0x6CA0, 0x7900, 0xFFFFF, 1}),
                  Writes(Reg::kSt, gs::St{Over255(2), 1.0f}),  // not 10 + 16
                  Writes(Reg::kRgbaq, kColour),
                  Writes(Reg::kXyzf2, gs::Xyzf{0x6DA0, 0x7940, 0xFFFFF, 1}),
                  Writes(Reg::kPrim, kFlatSprite),
                  Writes(Reg::kRgbaq, gs::Rgbaq{kLeftOver, kLeftOver, kLeftOver, kLeftOver, 1.0f}),
                  Writes(Reg::kXyzf2, gs::Xyzf{0x6C00, 0x7900, 0xFFFFF, 1}),
                  Writes(Reg::kRgbaq, gs::Rgbaq{255, 255, 255, 0x40, 1.0f}),
                  Writes(Reg::kXyzf2, gs::Xyzf{0x9400, 0x8700, 0xFFFFF, 1}),
              }));
}

TEST_F(HudSprites, TheAlphaFieldsAreShiftedAsWordsAndFixGoesToTheUpperWord) {
  struct Case {
    u64 a;
    i32 b, c, d;
    u64 fix, expected;
  };
  // The fields sit two bits apart, so the second case is 2 + (1 << 4) + (2 << 6) = 0x92. In the
  // third, 0x02000000 << 6 sets bit 31, and the sign extension covers the upper word, hiding the
  // fix value of 0x10.
  for (const Case c : {Case{0, 1, 0, 1, 0x80, 0x80'00000044}, Case{2, 0, 1, 2, 0, 0x92},
                       // A field shifted into the sign bit spreads over the upper word.
                       Case{0, 0, 0, 0x02000000, 0x10, 0xFFFFFFFF'80000000}}) {
    // Beginning again without a flush starts a new packet, so each case is found at
    // HudPacketStart.
    HudPacketBegin();
    HudSetAlpha(c.a, c.b, c.c, c.d, c.fix);
    EXPECT_EQ(HudPacketCursor.Load().address, HudPacketStart.Load().address + 32);
    // The setting is a GIF tag followed by one address and data quadword: doubleword 2 holds the
    // value and doubleword 3 the register number, 0x42 for ALPHA_1.
    EXPECT_EQ(*(HudPacketStart.Load().As<u64>() + 2), c.expected) << c.expected;
    EXPECT_EQ(*(HudPacketStart.Load().As<u64>() + 3), 0x42u);
  }
}

// Adds the corners and texture coordinates that HudDrawSprite takes ready-made, with values chosen
// to show that they reach the packet unchanged.
class HudSprite : public HudSprites {
 protected:
  HudSprite() {
    // The last two words are in the GS packed form: the depth is shifted up four bits (0x123450
    // for 0x12345), and in 0x8010 bit 15 suppresses drawing while the bits from 4 up give a fog
    // value of 1.
    vertices->first->Set(0x6CA0, 0x7900, 0x123450, 0x8010);
    vertices->second->Set(0x6DA0, 0x7980, 0x123450, 0x8010);
    st.As<u32>()[0] = 0x3F000000, st.As<u32>()[1] = 1;  // 0.5, and a denormal that stays
    st.As<u32>()[2] = 0x3F800000, st.As<u32>()[3] = 0x3E800000;
  }
  const Ptr<FlatVertexPair> vertices = New<FlatVertexPair>();
  const Ptr<TexCoordPair> st = New<TexCoordPair>();
};

// Needs no begin or flush around it: it builds four quadwords of texture setup and seven of
// sprite, 0xB0 bytes in all, sends them and flips the index itself.
TEST_F(HudSprite, ASpriteIsSentOnItsOwnWithTheCallersValuesAndFlipsTheBuffers) {
  HudDrawSprite(colour, vertices, kSheet, st, 0x300B4000);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at, buffers[1].address);
  EXPECT_EQ(sent[0].quadwords, 11);
  EXPECT_EQ(stub_calls()[0].return_address, 0x115BB8u);
  EXPECT_EQ(Packet2dBufferIndex, 0);
  EXPECT_EQ(Staging2d()->texture_cursor.Load().address, buffers[1].address + 0xB0);
  // A GIF tag for three address and data writes. Its end-of-packet bit is clear because the
  // sprite's own tag follows in the same transfer.
  const u32 texture_words[4] = {3, 0x10004000, 0xE, 0};
  for (i32 i = 0; i < 4; ++i) EXPECT_EQ(buffers[1].As<u32>()[i], texture_words[i]);
  EXPECT_THAT(sent[0].writes, ElementsAreArray({
                                  Writes(Reg::kPrim, 0),
                                  Writes(Reg::kTex1_1, 0),
                                  Writes(Reg::kTex0_1, kSheet),
                                  Writes(Reg::kClamp_1, 0),
                                  Writes(Reg::kPrim, 0x16),  // no blending from this tag word
                                  Writes(Reg::kSt, u64{1} << 32 | 0x3F000000),
                                  Writes(Reg::kRgbaq, kColour),
                                  Writes(Reg::kXyzf3, gs::Xyzf{0x6CA0, 0x7900, 0x12345, 1}),
                                  Writes(Reg::kSt, u64{0x3E800000} << 32 | 0x3F800000),
                                  Writes(Reg::kRgbaq, kColour),
                                  Writes(Reg::kXyzf3, gs::Xyzf{0x6DA0, 0x7980, 0x12345, 1}),
                              }));
  // Every byte of the packet is written.
  const std::vector<u8> bytes = HostBytes(buffers[1], 0xB0);
  // Unlike a glyph, this sprite stores the first vertex's colour and the spare words as well.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), kLeftOver), 0);
}

// The presets write into the caller's vertices, so whatever depth and w were there are lost.
// Clearing w also drops the fixture's bit 15, which is why the corners now arrive as XYZF2 and the
// sprite is drawn.
TEST_F(HudSprite, TheDepthPresetsFillTheCallersCornersAndBlend) {
  struct Case {
    void (*draw)(Ptr<FlatColourWords>, Ptr<FlatVertexPair>, u64, Ptr<TexCoordPair>);
    u32 depth;
  };
  for (const Case c :
       {Case{[](auto a, auto b, auto t, auto s) { HudDrawSpriteDepthFFFD(a, b, t, s); }, 0xFFFD},
        Case{[](auto a, auto b, auto t, auto s) { HudDrawSpriteDepthFFFE(a, b, t, s); }, 0xFFFE}}) {
    // The vertices aren't restored between cases; the second preset has to overwrite the depth
    // that the first one left.
    sent.clear();
    c.draw(colour, vertices, kSheet, st);
    EXPECT_EQ(vertices->first->z, static_cast<i32>(c.depth << 4));
    EXPECT_EQ(vertices->second->z, static_cast<i32>(c.depth << 4));
    EXPECT_EQ(vertices->first->w, 0);
    EXPECT_EQ(vertices->second->w, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].writes[4], Writes(Reg::kPrim, kBlendedSprite));
    EXPECT_EQ(sent[0].writes[7], Writes(Reg::kXyzf2, gs::Xyzf{0x6CA0, 0x7900, c.depth, 0}));
    EXPECT_EQ(sent[0].writes[10], Writes(Reg::kXyzf2, gs::Xyzf{0x6DA0, 0x7980, c.depth, 0}));
  }
}

}  // namespace
}  // namespace lifted
