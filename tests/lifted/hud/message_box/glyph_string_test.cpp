/*
 * Follows strings through DrawGlyphString, from character codes to glyph uploads and sprite
 * corners, and checks the formatting wrappers and the translucent rectangle that sit beside it.
 * The upload and sprite routines are stubs: the uploads show which glyph and palette were picked,
 * and the sprite stub copies its arguments into glyphs. TextColourBlock is shared state that the
 * string's own escapes change while it is drawn.
 */
#include <bit>

#include "lifted/hud/message_box/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Screen pixels become GS coordinates with four fraction bits. The offsets 2048 - 320 and 2048 -
// 112 centre a 640 x 224 screen on 2048, so X(0) is 0x6C00 and Y(0) is 0x7900.
constexpr i32 X(i32 pixel) { return (pixel + 1728) * 16; }
constexpr i32 Y(i32 pixel) { return (pixel + 1936) * 16; }

struct Glyph {
  i32 r, g, b, a;
  i32 x0, y0, x1, y1;
  float s0, t0, s1, t1;
  u64 tex0;
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

float Host(F32 value) { return std::bit_cast<float>(value.bits); }

class GlyphStringTest : public GameTest {
 protected:
  GlyphStringTest() {
    FontData = font;
    FontCodes = font->codes;
    // This is 15 / 16: the small glyph covers 15 of its texture's 16 texels and is drawn 15 pixels
    // wide.
    PlantFloats(&SmallGlyphEdge, {0.9375});
    Stub(SetAlphaBlend);
    Stub(GsTexFlushSync);
  }

  const Ptr<FontDataBlock> font = Ptr<FontDataBlock>(0x800000);
  const Calls<Ptr<u8>, Ptr<u8>, u32>& uploads = Stub(UploadGlyphImage);
  const Calls<i32, i32>& small_uploads = Stub(UploadSmallGlyph);
  std::vector<Glyph> glyphs;
  const Calls<Ptr<FlatColourWords>, Ptr<FlatVertexPair>, u64, Ptr<TexCoordPair>, u32, u64>& draws =
      Stub(DrawTexturedSpriteClut, [this](Ptr<FlatColourWords> c, Ptr<FlatVertexPair> v, u64 tex0,
                                          Ptr<TexCoordPair> st, u32 tag_word, u64 set_up) {
        EXPECT_EQ(c, Ptr<FlatColourWords>(0x1CB5DA0));
        EXPECT_EQ(tag_word, 0x306B4000u);
        EXPECT_EQ(set_up, 1u);
        EXPECT_EQ(v->first->z, 0x0124F800);
        // The values are copied during the call because the colour sits at one fixed address that
        // later escapes overwrite; kept pointers would show the last colour for every glyph.
        glyphs.push_back({c->r, c->g, c->b, c->a, v->first->x, v->first->y, v->second->x,
                          v->second->y, Host(st->s0), Host(st->t0), Host(st->s1), Host(st->t1),
                          tex0});
      });
};

// As TEX0 values these share the image at 0x3B20 and the palette at 0x3FFC and differ in texture
// size: 32 x 32, 16 x 16 and 16 x 32. That is why 0.75 means 24 texels for a large glyph but 12
// across a letter.
constexpr u64 kLarge = 0x4007FF8555307B20, kSmall = 0x4007FF8511307B20,
              kAlphanumeric = 0x4007FF8551307B20;

TEST_F(GlyphStringTest, EachKindOfCharacterIsUploadedPlacedAndAdvancedByItsOwnRule) {
  // 0x81 0x42 is code 0xC2: column 3 of row 2 by the direct table, entry 5 of the list.
  font->codes->places[0xC2][0] = 3, font->codes->places[0xC2][1] = 2;
  // The list stores a code with its second byte first, so 0x81 0x42 is written as 0x42, 0x81. The
  // same code gives glyph 87 through the direct table and 5 through the list, so the uploads show
  // which lookup was used.
  font->codes->listed[5][0] = 0x42, font->codes->listed[5][1] = 0x81;
  const Ptr<char> text = New<char>(64);
  PlantString(text,
              "\x81\x42"
              "AZ ?4_999\n\x01\x81\x42\x02\x81\x43\n"
              "a");
  DrawGlyphString(100, 50, text);

  const float q = 0.75f, e = 0.9375f;
  // Large glyphs take 24 pixels and letters 12, hence left edges at 100, 124 and 136. The first
  // line break moves down 12 lines, from 50 to 62; the one after the small glyph moves down 8, to
  // 70.
  EXPECT_EQ(glyphs,
            std::vector<Glyph>({
                {112, 112, 112, 128, X(100), Y(50), X(124), Y(62), 0, 0, q, q, kLarge},
                {112, 112, 112, 128, X(124), Y(50), X(136), Y(62), 0, 0, q, q, kAlphanumeric},
                {112, 112, 112, 128, X(136), Y(50), X(148), Y(62), 0, 0, q, q, kAlphanumeric},
                {144, 144, 144, 64, X(100), Y(62), X(124), Y(74), 0, 0, q, q, kLarge},
                {144, 144, 144, 64, X(124), Y(62), X(139), Y(70), 0, e, e, 0, kSmall},
                {144, 144, 144, 64, X(100), Y(70), X(112), Y(82), 0, e, e, 0, kAlphanumeric},
            }));
  // The palette goes with a glyph only when the last upload was of the other font.
  const Ptr<u8> base = font.As<u8>();
  // A large glyph is 24 x 24 = 576 bytes from 0x800 on, a letter 16 x 24 = 384 bytes from 0xB1B00
  // on. 'Z' follows 'A' in the same font, so its flags are 0x20, without the palette bit 0x01.
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(base + 0x800 + 87 * 576, base, 0x11u),
                                   FieldsAre(base + 0xB1B00 + 10 * 384, base + 0x400, 0x21u),
                                   FieldsAre(base + 0xB1B00 + 35 * 384, base + 0x400, 0x20u),
                                   FieldsAre(base + 0x800 + 5 * 576, base, 0x11u),
                                   FieldsAre(base + 0xB1B00 + 36 * 384, base + 0x400, 0x21u)));
  EXPECT_THAT(small_uploads, ElementsAre(FieldsAre(1259, 1)));  // not in the list
  EXPECT_EQ(std::vector<i32>({TextColourBlock->r, TextColourBlock->a}),
            std::vector<i32>({144, 64}));  // left as the escapes set them
}

TEST_F(GlyphStringTest, AnEmptyStringSetsOnlyTheBlendAndTheColour) {
  // The default colour is set before the first character is looked at, so a colour left by an
  // earlier string's escapes does not carry over.
  DrawGlyphString(0, 0, NewString(""));
  EXPECT_EQ(StubCallNames(), std::vector<std::string>({"SetAlphaBlend"}));
  EXPECT_EQ(std::vector<i32>(
                {TextColourBlock->r, TextColourBlock->g, TextColourBlock->b, TextColourBlock->a}),
            std::vector<i32>({112, 112, 112, 128}));
}

TEST_F(GlyphStringTest, TheWrappersFormatIntoTheSharedBufferAndDrawIt) {
  std::vector<std::vector<i32>> formatted;
  Stub(FormatString, [&](Ptr<char> buffer, Ptr<char> format, VarArgs values) {
    EXPECT_EQ(buffer, Ptr<char>(0x1CB5DB0));
    std::vector<i32> seen = {static_cast<i32>(format.address)};
    // The two pair formats lie below 0x4D0000 and take two values; the single ones take one.
    // Reading a second value for those would run past the arguments given.
    if (format.address < 0x4D0000) seen.push_back(values.Next<i32>());
    seen.push_back(values.Next<i32>());
    formatted.push_back(seen);
    return 0;
  });
  const auto& strings = Stub(DrawGlyphString);
  DrawFormattedValue1(1, 2, 30);
  DrawFormattedValue2(3, 4, 31);
  DrawFormattedPair1(5, 6, 32, 33);
  DrawFormattedPair2(7, 8, 34, 35);
  // The pair wrappers hand their values to the format in reverse: 32, 33 arrives as 33, 32.
  EXPECT_EQ(formatted,
            (std::vector<std::vector<i32>>{
                {0x4D96E0, 30}, {0x4D96E8, 31}, {0x4CB5F0, 33, 32}, {0x4CB600, 35, 34}}));
  const Ptr<char> buffer(0x1CB5DB0);
  EXPECT_THAT(strings, ElementsAre(FieldsAre(1, 2, buffer), FieldsAre(3, 4, buffer),
                                   FieldsAre(5, 6, buffer), FieldsAre(7, 8, buffer)));
}

// ---- The translucent rectangle

TEST_F(GlyphStringTest, ATranslucentRectangleTakesAPackedColourAndBlendsInContextTwo) {
  // Two packet buffers are used in turn: index 1 builds the packet at 0x70002000 and leaves the
  // index at 0 for the next one.
  Packet2dBuffers[0] = Ptr<void>(0x70001000), Packet2dBuffers[1] = Ptr<void>(0x70002000);
  Packet2dBufferIndex = 1;
  const auto& blends = Stub(SetAlphaBlend);
  const auto& kicks = Stub(KickGifScratchpadPacket);
  // Red, green and blue come from the low three bytes, 0x10, 0x20 and 0x30. Alpha is the separate
  // 0x40; the 0xFF on top does not reach the packet.
  EXPECT_EQ(DrawTranslucentRect(0, 0, 640, 224, 0xFF102030, 0x40), 0);
  EXPECT_THAT(blends, ElementsAre(FieldsAre(gs::BlendColour::kSource, gs::BlendColour::kDestination,
                                            gs::BlendFactor::kSourceAlpha,
                                            gs::BlendColour::kDestination, 0, 0)));
  EXPECT_THAT(kicks, ElementsAre(FieldsAre(Ptr<void>(0x70002000), 5)));
  EXPECT_EQ(Packet2dBufferIndex, 0);
  const Ptr<u32> words(0x70002000);
  std::vector<u32> packet;
  for (i32 i = 0; i < 20; ++i) packet.push_back(words[i]);
  // Five quadwords: a GIF tag with a loop count of 2 and the registers RGBAQ and XYZF2, then
  // colour and position for the corners (0, 0) and (640, 224).
  EXPECT_EQ(packet, std::vector<u32>({0x8002, 0x20234000, 0x41, 0,     //
                                      0x10,   0x20,       0x30, 0x40,  //
                                      0x6C00, 0x7900,     0,    0,     //
                                      0x10,   0x20,       0x30, 0x40,  //
                                      0x9400, 0x8700,     0,    0}));
}

}  // namespace
}  // namespace lifted
