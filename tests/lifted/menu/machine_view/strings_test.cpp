// The submenus' strings: the state packet, a sprite per glyph with its advance, the measurement of
// the two-byte text form, and the conversion of one character to EUC.

#include <functional>

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/render/primitives/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

// The texture word that all three string drawers are expected to send, compared whole.
constexpr u64 kFontTexture = 0x8007908621412A40;

// Records what the string drawers send, one decoded packet per kick: the state packet first, then
// one packet for each glyph drawn.
class StringsTest : public GameTest {
 protected:
  std::vector<std::vector<DecodedWrite>> sent;
  Ptr<u32> colour = New<u32>(4);

  StringsTest() {
    Packet2dBuffers[0] = NewBytes(0x400);
    Packet2dBuffers[1] = NewBytes(0x400);
    // Decoding at the moment of the kick keeps a copy of the writes, so reusing the packet buffer
    // later cannot change what was recorded.
    Stub(KickGifScratchpadPacket,
         [this](Ptr<void> packet, i32 quadwords) { sent.push_back(DecodeGif(packet, quadwords)); });
    for (u32 i = 0; i < 4; ++i) colour[i] = 0x80;
    PlantGlyphs(SubmenuGlyphsAlt);
    PlantGlyphs(SubmenuGlyphs);
    // The shrink comes off a glyph's drawn width and height but not off its advance: with 1.0, the
    // 10 by 12 'A' is drawn 9 by 11 and still moves the pen by 10.
    SubmenuGlyphShrinkAlt = 1.0f;
    SubmenuGlyphShrink = 0.5f;
  }
  static void PlantGlyphs(Ptr<SubmenuGlyph> table) {
    // Five bytes an entry: the character, its texel column and row, then its width and height. The
    // entry for 0x20 ends the table.
    const u8 glyphs[] = {'A',  20, 30, 10, 12,  //
                         'B',  0,  0,  8,  8,   //
                         0x20, 0,  0,  0,  0};
    Plant(table, glyphs);
  }
  // The left edges of the glyphs drawn, in pixels.
  std::vector<double> GlyphLefts() const {
    std::vector<double> lefts;
    for (const auto& packet : sent) {
      const std::vector<u64> corners = ValuesOf(gs::Reg::kXyz2, packet);
      // The low 16 bits of the first corner hold x in sixteenths of a pixel, and 1728 is where x =
      // 0 falls on screen: 29248 / 16 - 1728 = 100. State packets have no corners and are passed
      // over.
      if (!corners.empty()) lefts.push_back((corners[0] & 0xFFFF) / 16.0 - 1728.0);
    }
    return lefts;
  }
};

TEST_F(StringsTest, TheStatePacketComesFirstAndChoosesTheBlendByPass) {
  const Ptr<char> text = NewString("");
  // An empty string still sends its state packet. The pass picks the blend, 0x48 for pass 0 and
  // 0x42 for pass 1.
  EXPECT_EQ(SubmenuDrawStringAlt(text, 10, 0, colour, 0.0f, 0.0f, 1.0f), 0);
  EXPECT_EQ(SubmenuDrawStringAlt(text, 10, 1, colour, 0.0f, 0.0f, 1.0f), 0);
  SubmenuDrawString(text, 10, 1, colour, 0.0f, 0.0f, 1.0f);
  ASSERT_THAT(sent, SizeIs(3));
  EXPECT_THAT(
      sent[0],
      ElementsAre(Writes(gs::Reg::kTest_1, u64{0x31001}), Writes(gs::Reg::kAlpha_1, u64{0x48}),
                  Writes(gs::Reg::kTex1_1, u64{0}), Writes(gs::Reg::kTex0_1, kFontTexture),
                  Writes(gs::Reg::kTexFlush, u64{0xFFFFFFFF})));
  EXPECT_EQ(ValuesOf(gs::Reg::kAlpha_1, sent[1]), std::vector<u64>{0x42});
  // The main drawer sends the same state without the texture flush that ends the alternate one's.
  EXPECT_THAT(
      sent[2],
      ElementsAre(Writes(gs::Reg::kTest_1, u64{0x31001}), Writes(gs::Reg::kAlpha_1, u64{0x42}),
                  Writes(gs::Reg::kTex1_1, u64{0}), Writes(gs::Reg::kTex0_1, kFontTexture)));
}

TEST_F(StringsTest, ACountOfZeroOrLessDrawsNothingAndIsReturned) {
  const Ptr<char> text = NewString("AB");
  EXPECT_EQ(SubmenuDrawStringAlt(text, 0, 0, colour, 0.0f, 0.0f, 1.0f), 0);
  EXPECT_EQ(SubmenuDrawStringAlt(text, -3, 0, colour, 0.0f, 0.0f, 1.0f), -3);
  // Both calls still sent their state packet, so the count is tested only after it goes out.
  EXPECT_THAT(sent, SizeIs(2));
}

TEST_F(StringsTest, EachGlyphIsASpriteOfItsTexelsShrunkOnScreen) {
  // Lines count half on screen, for the position as for the height: y = 40 lands at 1936 + 20 =
  // 1956.
  SubmenuDrawStringAlt(NewString("A"), 1, 0, colour, 100.0f, 40.0f, 7.0f);
  ASSERT_THAT(sent, SizeIs(2));
  const gs::Prim sprite{.type = gs::PrimType::kSprite, .tme = true, .abe = true, .fst = true};
  EXPECT_EQ(ValuesOf(gs::Reg::kPrim, sent[1]), std::vector<u64>{sprite.Encode()});
  // Texels (20, 30) to (30, 42) at 16 to the texel.
  EXPECT_EQ(ValuesOf(gs::Reg::kUv, sent[1]), (std::vector<u64>{320 | 480 << 16, 480 | 672 << 16}));
  // From (1828, 1956) to 9 by 11 units further, the height at half a line each, and depth 7.
  const u64 x0 = 1828 * 16, y0 = 1956 * 16, x1 = 1837 * 16, y1 = 31384;  // 1961.5
  EXPECT_EQ(ValuesOf(gs::Reg::kXyz2, sent[1]),
            (std::vector<u64>{x0 | y0 << 16 | u64{7} << 32, x1 | y1 << 16 | u64{7} << 32}));
}

TEST_F(StringsTest, SpacesAndUnderscoresOnlyMoveThePenAndSpacingLastsOneString) {
  // The count of 255 is longer than the string, so the terminator ends the drawing.
  SubmenuDrawStringAlt(NewString(" _BA"), 255, 0, colour, 100.0f, 0.0f, 1.0f);
  EXPECT_THAT(GlyphLefts(), ElementsAre(114, 122));  // 100 + 10 + 4, then + 8
  sent.clear();
  SubmenuTextSpacing = 2;
  SubmenuDrawString(NewString(" _BA"), 255, 0, colour, 100.0f, 0.0f, 1.0f);
  // A space is 12 with the spacing, an underscore half of that, a 'B' 10.
  EXPECT_THAT(GlyphLefts(), ElementsAre(118, 128));
  // Drawing clears the spacing, so a caller has to set it again before each string that needs it.
  EXPECT_EQ(i32{SubmenuTextSpacing}, 0);
}

TEST_F(StringsTest, TheCountAndTheEndOfTheStringBothStopTheDrawing) {
  SubmenuDrawStringAlt(NewString("ABABA"), 3, 0, colour, 0.0f, 0.0f, 1.0f);
  // The pen advances by the full cell widths, 10 for 'A' and 8 for 'B', and the last two
  // characters are cut off by the count.
  EXPECT_THAT(GlyphLefts(), ElementsAre(0, 10, 18));
}

TEST_F(StringsTest, ACharacterWithoutAGlyphIsSkippedRatherThanSearchedForEver) {
  // StopTextOf gives an empty text when the run was not stopped. The literal is split because 'B'
  // is a hexadecimal digit and would otherwise be read as part of the \xC1 escape.
  EXPECT_EQ(StopTextOf([&] {
              SubmenuDrawStringAlt(NewString("AZ\xC1"
                                             "B"),
                                   9, 0, colour, 0.0f, 0.0f, 1.0f);
            }),
            "");
  // 'B' stands right after the 'A' at 10, so the two characters without a glyph do not move the
  // pen either.
  EXPECT_THAT(GlyphLefts(), ElementsAre(0, 10));
}

// ---- Aligned strings with a drop shadow.

TEST_F(StringsTest, AlignedStringsDrawAShadowPassOneUnitOffThenTheText) {
  // With the drawers stubbed, only the starting points worked out by the aligned forms are under
  // test.
  const auto& alt = Stub(SubmenuDrawStringAlt);
  const auto& main = Stub(SubmenuDrawString);
  const Ptr<char> text = NewString("AB _A");  // 10 + 8 + 10 + 4 + 10 = 42 units
  // Half of 42 is 21, so the text starts at 100 - 21 = 79. The shadow, pass 1, goes first at (80,
  // 51) so that the text is drawn over it.
  SubmenuDrawStringAltCentred(text, 9, colour, 100.0f, 50.0f, 3.0f);
  // Only the counted characters are measured: 10 + 8 = 18 puts the text at 82.
  SubmenuDrawStringAltRight(text, 2, colour, 100.0f, 50.0f, 3.0f);  // 'A' and 'B' only
  SubmenuTextSpacing = 2;
  // The spacing of 2 widens every character, giving 52 in all and a start at 100 - 52 = 48.
  SubmenuDrawStringRight(text, 9, colour, 100.0f, 50.0f, 3.0f);  // 12 + 10 + 12 + 6 + 12
  EXPECT_THAT(alt, ElementsAre(FieldsAre(text, 9, 1, colour, F32(80.0f), F32(51.0f), F32(3.0f)),
                               FieldsAre(text, 9, 0, colour, F32(79.0f), F32(50.0f), F32(3.0f)),
                               FieldsAre(text, 2, 1, colour, F32(83.0f), F32(51.0f), F32(3.0f)),
                               FieldsAre(text, 2, 0, colour, F32(82.0f), F32(50.0f), F32(3.0f))));
  EXPECT_THAT(main, ElementsAre(FieldsAre(text, 9, 1, colour, F32(49.0f), F32(51.0f), F32(3.0f)),
                                FieldsAre(text, 9, 0, colour, F32(48.0f), F32(50.0f), F32(3.0f))));
}

TEST_F(StringsTest, AnEmptyAlignedStringStartsAtItsPoint) {
  const auto& alt = Stub(SubmenuDrawStringAlt);
  // A count of 0 measures nothing, so x is not shifted, yet both passes are still called.
  SubmenuDrawStringAltCentred(NewString("A"), 0, colour, 100.0f, 50.0f, 3.0f);
  EXPECT_THAT(alt,
              ElementsAre(FieldsAre(testing::_, 0, 1, colour, F32(101.0f), F32(51.0f), F32(3.0f)),
                          FieldsAre(testing::_, 0, 0, colour, F32(100.0f), F32(50.0f), F32(3.0f))));
}

class ShadowedStringTest : public StringsTest {
 protected:
  ShadowedStringTest() {
    PlantGlyphs(SubmenuGlyphsShadowed);
    // An alpha unlike the other three components shows below that shadow and text both take it
    // from the caller's colour.
    colour[3] = 77;
  }
};

TEST_F(ShadowedStringTest, EachGlyphGoesOutWithItsGreyShadowUnderTheSubtractiveBlend) {
  EXPECT_EQ(SubmenuDrawShadowedString(NewString("A B"), 9, colour, 1, 100.0f, 40.0f, 2.0f), 0);
  // The state packet, 'A' and 'B'; the space sends nothing.
  ASSERT_THAT(sent, SizeIs(3));
  // No blend is set here, because each glyph packet sets its own.
  EXPECT_THAT(sent[0],
              ElementsAre(Writes(gs::Reg::kTest_1, u64{0x31001}), Writes(gs::Reg::kTex1_1, u64{0}),
                          Writes(gs::Reg::kTex0_1, kFontTexture)));
  // The shadow's blend comes first and the text's second, both within the packet of one glyph.
  EXPECT_EQ(ValuesOf(gs::Reg::kAlpha_1, sent[1]), (std::vector<u64>{0x42, 0x48}));
  const std::vector<u64> colours = ValuesOf(gs::Reg::kRgbaq, sent[1]);
  ASSERT_THAT(colours, SizeIs(4));
  // Each sprite has two corners with a colour each, so entry 0 belongs to the shadow and entry 2
  // to the text. The shadow's grey of 210 does not follow the caller's 0x80.
  EXPECT_EQ(colours[0] & 0xFFFFFFFF, u64{210 | 210 << 8 | 210 << 16 | 77u << 24});
  EXPECT_EQ(colours[2] & 0xFFFFFFFF, u64{0x80 | 0x80 << 8 | 0x80 << 16 | 77u << 24});
  // The shadow one unit right and down, the whole cell with no shrink; then a space of
  // (10 + 1) / 2 before the 'B'.
  const std::vector<u64> corners = ValuesOf(gs::Reg::kXyz2, sent[1]);
  ASSERT_THAT(corners, SizeIs(4));
  // One unit right of 1828 is 1829, but one unit down is half a line: 1956.5 * 16 = 31304.
  EXPECT_EQ(corners[0] & 0xFFFFFFFF, u64{1829 * 16} | u64{31304} << 16);
  // The text's right edge is 1828 + 10, the full width of the 'A'.
  EXPECT_EQ(corners[3] & 0xFFFF, u64{1838 * 16});
  // 100 + 10 for the 'A', 5.5 for the space and 1 for the shadow make 116.5, and (1728 + 116.5) *
  // 16 = 29512.
  EXPECT_EQ(ValuesOf(gs::Reg::kXyz2, sent[2])[0] & 0xFFFF, u64{29512});  // its shadow at 116.5
}

TEST_F(ShadowedStringTest, WithoutTheFlagAGlyphIsOneBlockAndTheCountStopsTheString) {
  EXPECT_EQ(SubmenuDrawShadowedString(NewString("AB"), 1, colour, 0, 0.0f, 0.0f, 2.0f), 0);
  ASSERT_THAT(sent, SizeIs(2));
  EXPECT_EQ(ValuesOf(gs::Reg::kAlpha_1, sent[1]), std::vector<u64>{0x48});
  EXPECT_EQ(SubmenuDrawShadowedString(NewString("AB"), -2, colour, 0, 0.0f, 0.0f, 2.0f), -2);
  EXPECT_EQ(SubmenuDrawShadowedString(NewString(""), 5, colour, 0, 0.0f, 0.0f, 2.0f), 0);
  // The negative count and the empty string each added a state packet and no glyph.
  EXPECT_THAT(sent, SizeIs(4));
  EXPECT_EQ(i32{SubmenuTextSpacing}, 0);
}

// A table without its end marker is searched within its own room, which ends where the next table
// or sprite list begins; what lies beyond is never taken for a glyph.
TEST_F(ShadowedStringTest, ATableWithoutItsEndMarkerIsSearchedOnlyWithinItsRoom) {
  // One drawer with its glyph table and whatever follows that table in memory, which bounds the
  // search.
  struct Case {
    const char* drawer;
    Ptr<SubmenuGlyph> table;
    Ptr<void> next;
    std::function<void(Ptr<char>)> draw;
  };
  const Case cases[] = {
      {"alternate", SubmenuGlyphsAlt, SubmenuGlyphs,
       [&](Ptr<char> text) { SubmenuDrawStringAlt(text, 1, 0, colour, 0.0f, 0.0f, 1.0f); }},
      {"main", SubmenuGlyphs, SubmenuGlyphsShadowed,
       [&](Ptr<char> text) { SubmenuDrawString(text, 1, 0, colour, 0.0f, 0.0f, 1.0f); }},
      {"shadowed", SubmenuGlyphsShadowed, WindowSprites,
       [&](Ptr<char> text) { SubmenuDrawShadowedString(text, 1, colour, 0, 0.0f, 0.0f, 1.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawer);
    // Whole entries of five bytes between the two addresses.
    const u32 room = (c.next.address - c.table.address) / 5;
    // Filling every entry with 'A' removes the end marker planted by the fixture, so only the
    // bound can stop the search.
    for (u32 i = 0; i < room; ++i) c.table[i]->code = 'A';
    c.table[room - 1]->code = 'Y';  // the last entry of the room
    // This overwrites the start of the following table. The cases run in memory order, so the next
    // one refills that table before using it.
    c.table[room]->code = 'Z';      // the first byte after it
    sent.clear();
    c.draw(NewString("Y"));
    c.draw(NewString("Z"));
    // Two packets for 'Y', its state and its glyph, and one for 'Z'.
    ASSERT_THAT(sent, SizeIs(3));
    EXPECT_THAT(ValuesOf(gs::Reg::kUv, sent[1]), SizeIs(2)) << "Y is drawn";
    EXPECT_THAT(ValuesOf(gs::Reg::kUv, sent[2]), IsEmpty()) << "Z only sends the state packet";
  }
}

// ---- Measuring.

class MeasureTest : public GameTest {
 protected:
  Ptr<F32> width = New<F32>();
  Ptr<F32> height = New<F32>();

  MeasureTest() {
    // The table has one entry for each character from 'I' to 't', indexed by its distance from
    // 'I'. All get the common case of 12 units, then 'i' (entry 32) and 'l' (entry 35) are pointed
    // at their own cases of 6 and 10.
    for (u32 i = 0; i < 44; ++i) SubmenuWidthCaseTable[i] = 0x28A1D8;
    SubmenuWidthCaseTable['i' - 'I'] = 0x28A1B8;
    SubmenuWidthCaseTable['l' - 'I'] = 0x28A1C8;
  }
  // Takes a string view rather than a C string so that a test can place bytes after a terminator.
  std::pair<float, float> Measure(std::string_view text) {
    SubmenuMeasureText(NewString(text), width, height);
    return {HostFloat(*width), HostFloat(*height)};
  }
};

TEST_F(MeasureTest, TheWidestLineAndTheLineCountGiveTheSize) {
  struct Case {
    std::string_view text;
    float width, height;
  };
  // "@/" breaks the line, and each line adds 24 to the height. The mark "@A" is 24 wide, as is a
  // double-byte character: 24 + 6 + 24 + 24 = 78. The last trail byte, 0x40, is the code of '@'
  // but is not taken for an escape.
  const Case cases[] = {
      {"", 0, 24},
      {"ii l", 34, 24},       // 6 + 6 + 12 + 10
      {"l@/iii@/x", 18, 72},  // the widest of 10, 18 and 12
      {"x@/", 12, 48},        // an empty last line counts
      {"@Ai\x82\xA0"
       "\xE0\x40",
       78, 24},               // a mark, 'i' and two double-byte characters
      {"@il", 16, 24},        // '@' before another letter adds nothing
      {"@@", 12, 24},         // nor before a second '@'
      {"\x01\xA1z", 36, 24},  // outside 'I' to 't': 12 each
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Measure(c.text), std::make_pair(c.width, c.height)) << c.text;
  }
}

TEST_F(MeasureTest, AnEscapeOrALeadByteAtTheEndReadsNothingBeyondIt) {
  // What lies after the end must not be measured.
  EXPECT_EQ(Measure(std::string_view("x@\0iiii", 7)), std::make_pair(12.0f, 24.0f));
  // A lead byte without its trail still counts as a full character: 12 + 24 = 36.
  EXPECT_EQ(Measure(std::string_view("x\x82\0iiii", 7)), std::make_pair(36.0f, 24.0f));
}

// ---- Two-byte text to EUC.

TEST_F(StringsTest, ACharacterConvertsToItsEucFormOrIsRejectedUnwritten) {
  struct Case {
    u8 lead, trail;
    i32 result;
    u8 first, second;  // the destination, which starts as 0x55 0x66
  };
  // A lead of 0 means a single byte: ASCII is copied alone, and 0xB1 gets the prefix 0x8E. A pair
  // is moved to its EUC row and column, as 0x82 0xA0 to 0xA4 0xA2. The leads 0xA0 and 0xF0 are
  // rejected with 0.
  const Case cases[] = {
      {0x00, 0x41, 1, 0x41, 0x66}, {0x00, 0xB1, 1, 0x8E, 0xB1}, {0x81, 0x40, 1, 0xA1, 0xA1},
      {0x82, 0xA0, 1, 0xA4, 0xA2}, {0xE0, 0x40, 1, 0xDF, 0xA1}, {0xEF, 0xFC, 1, 0xFE, 0xFE},
      {0xA0, 0x40, 0, 0x55, 0x66}, {0xF0, 0x40, 0, 0x55, 0x66}, {0x81, 0x3F, 1, 0xA1, 0xA0},
      {0x70, 0xA0, 1, 0x22, 0x66},
  };
  const Ptr<u8> from = New<u8>(2);
  const Ptr<u8> to = New<u8>(2);
  for (const Case& c : cases) {
    from[0] = c.lead;
    from[1] = c.trail;
    // Primed again for each case, since the one before may have written both bytes; a byte still
    // at 0x55 or 0x66 was left alone.
    to[0] = 0x55;
    to[1] = 0x66;
    EXPECT_EQ(SjisCharToEuc(from, to), c.result) << int{c.lead} << " " << int{c.trail};
    EXPECT_EQ(u8{to[0]}, c.first) << int{c.lead} << " " << int{c.trail};
    EXPECT_EQ(u8{to[1]}, c.second) << int{c.lead} << " " << int{c.trail};
  }
}

}  // namespace
}  // namespace lifted
