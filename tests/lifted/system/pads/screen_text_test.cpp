/*
 * Checks on-screen text from the print down to the packets for the GS. Prints gather formatted
 * bytes in one buffer; a draw walks through it, places a glyph for each visible character, sends
 * the drawing state and the glyph packet, and empties the buffer. The configuration has to come
 * first, because the draw takes its origin, line width, height and depth from it.
 */
#include "lifted/kit/hardware.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"
#include "support/library_data/library_data.h"

namespace lifted {
namespace {

struct ScreenTextTest : GameTest {
  ScreenTextTest() {
    PlantLibraryData();
    hw::GifChannel->chcr = 0;
    ScreenTextConfigure(0, 16, 640, 480, 2048, 2048, 640, 224, 0xFFFFFE);
  }

  u32 Word(Ptr<Quadword> at, i32 index) const { return at.As<u32>()[index]; }

  // Where the test runs with the console's devices the transfer has already run.
  static void ExpectKicked(Ptr<void> packet, u32 quadwords) {
    // While the transfer runs the registers still show its start; once it is done, madr stands at
    // the packet's end and qwc at 0. Either way both values identify the packet and its size.
    if (hw::GifChannel->Busy()) {
      EXPECT_EQ(hw::GifChannel->madr, packet.address);
      EXPECT_EQ(hw::GifChannel->qwc, quadwords);
    } else {
      EXPECT_EQ(hw::GifChannel->madr, packet.address + quadwords * 16);
      EXPECT_EQ(hw::GifChannel->qwc, 0u);
    }
  }

  const Ptr<char> percent_s = NewString("%s");
};

TEST_F(ScreenTextTest, TheConfigurationCentresFortyColumnsOnTheScreen) {
  // Horizontally 2048 - 640 / 2 = 1728. Vertically the offset of 16 is halved: 2048 - 224 / 2 + 8
  // = 1944.
  EXPECT_EQ(ScreenText->origin_x, 1728);
  EXPECT_EQ(ScreenText->origin_y, 1944);
  EXPECT_EQ(ScreenText->line_width, 640);
  EXPECT_EQ(ScreenText->height, 240);
  EXPECT_EQ(ScreenText->depth, 0xFFFFFEu);
  EXPECT_THAT(
      (std::array<u32, 3>{ScreenText->colour[0], ScreenText->colour[1], ScreenText->colour[2]}),
      ElementsAre(255, 255, 255));
  ScreenTextConfigure(-3, -3, 15, -3, 0, 0, 0, 0, 0);
  EXPECT_EQ(ScreenText->origin_x, -3);
  // Halving -3 cuts toward zero and gives -1; an arithmetic shift would give -2.
  EXPECT_EQ(ScreenText->origin_y, -1);
  EXPECT_EQ(ScreenText->height, -1);
  EXPECT_EQ(ScreenText->line_width, 16);
}

TEST_F(ScreenTextTest, PrintsFillTheBufferUpTo2048BytesUntilTheNextDraw) {
  const std::string thousand(1000, 'x');
  const Ptr<char> text = NewString(thousand);
  ScreenTextPrint(percent_s, {text});
  ScreenTextPrint(percent_s, {text});
  ScreenTextPrint(NewString("%s%d"), {text, 5});
  // Two prints leave 48 bytes free, so the third is cut within its x's and the 5 is lost.
  EXPECT_EQ(ScreenText->length, 2048);
  EXPECT_EQ(ScreenText->text[2047], 'x');
  ScreenTextPrint(NewString("more"), {});
  EXPECT_EQ(ScreenText->length, 2048);
  // The draw is wanted here only because it empties the buffer, so its output is stubbed.
  Stub(ScreenTextEmitGlyph);
  Stub(ScreenTextSendGsState);
  ScreenTextDraw();
  EXPECT_EQ(ScreenText->length, 0);
  ScreenTextPrint(NewString("%d-%s"), {42, NewString("ab")});
  EXPECT_EQ(ScreenText->length, 5);
  EXPECT_EQ(ScreenText->text[0], '4');
  EXPECT_EQ(ScreenText->text[4], 'b');
}

TEST_F(ScreenTextTest, TheDrawWrapsLongLinesAndStopsBelowTheTextArea) {
  std::vector<std::pair<i32, i32>> places;
  Stub(ScreenTextEmitGlyph, [&](i32, i32 x, i32 y, u32 depth) {
    EXPECT_EQ(depth, 0xFFFFFEu);
    places.emplace_back(x, y);
    // Moves the write place by six quadwords, as the real routine does for a glyph.
    ScreenText->write = ScreenText->write.Load() + 0x60;
  });
  const auto& states = Stub(ScreenTextSendGsState);
  // An empty buffer sends nothing.
  hw::GifChannel->madr = 0;
  ScreenTextDraw();
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(hw::GifChannel->madr, 0u);

  ScreenTextPrint(NewString("%s\nA\n\nB"), {NewString(std::string(41, 'w'))});
  ScreenTextDraw();
  // 41 w's, A and B; line breaks place no glyph.
  ASSERT_EQ(places.size(), 43u);
  EXPECT_EQ(places[39], std::pair(1728 + 39 * 16, 1944));
  EXPECT_EQ(places[40], std::pair(1728, 1952));  // the 41st goes to the next line
  EXPECT_EQ(places[41], std::pair(1728, 1960));
  EXPECT_EQ(places[42], std::pair(1728, 1976));  // after an empty line
  EXPECT_EQ(states.size(), 1u);
  // A glyph is a sprite with two vertices, so 43 glyphs make 86 loops; 0x8000 marks the end of the
  // packet.
  EXPECT_EQ(Word(ScreenTextGlyphPacket, 0), 86u | 0x8000);
  EXPECT_EQ(Word(ScreenTextGlyphPacket, 1), 0x30AB4000u);
  // Read from the lowest digit, each vertex sets registers 3, 1 and 4: texel, colour and position,
  // the order in which a glyph is written.
  EXPECT_EQ(Word(ScreenTextGlyphPacket, 2), 0x413u);
  ExpectKicked(ScreenTextGlyphPacket, 1 + 43 * 6);

  // Thirty lines fit in the 240 pixels.
  places.clear();
  // Without the devices nothing clears the start bit, so it is cleared here to let the next draw
  // find an idle channel.
  hw::GifChannel->chcr = 0;
  ScreenTextPrint(percent_s, {NewString(std::string(40, '\n') + "x")});
  ScreenTextPrint(percent_s, {NewString(std::string(1000, 'y'))});
  ScreenTextDraw();
  // Forty line breaks lead 320 pixels down, past the 240, so neither the x nor the y's are placed.
  EXPECT_TRUE(places.empty());
  ScreenTextPrint(percent_s, {NewString(std::string(29, '\n') + "xy\nz")});
  hw::GifChannel->chcr = 0;
  ScreenTextDraw();
  EXPECT_THAT(places, ElementsAre(std::pair(1728, 1944 + 29 * 8), std::pair(1744, 1944 + 29 * 8)));
}

TEST_F(ScreenTextTest, AGlyphIsACellOfTheFontAsASpriteOfHalfItsHeight) {
  const u32 colour[3] = {10, 20, 30};
  const Ptr<u32> words = New<u32>(3);
  for (int i = 0; i < 3; ++i) words[i] = colour[i];
  ScreenTextSetColor(words);
  const Ptr<u32> glyph = (ScreenTextGlyphPacket + 1).As<u32>();
  const struct {
    i32 character;
    // The font has 16 cells of 16 by 16 texels in a row, starting with '!'. 'A' is 32 places on,
    // so row 2, column 0; '~' is 93 on, so row 5, column 13. The space, 0xE4 and 7 lie outside
    // that range and take cell 95.
    u32 u, v;
  } cases[] = {{'A', 0, 32},       {'!', 0, 0},         {'~', 13 * 16, 80},
               {' ', 15 * 16, 80}, {0xE4, 15 * 16, 80}, {7, 15 * 16, 80}};
  for (const auto& c : cases) {
    // Shows which words the routine leaves alone: they keep whatever the packet held before.
    for (int i = 0; i < 24; ++i) glyph[i] = 0xAAAAAAAA;
    ScreenText->write = glyph.As<u8>();
    ScreenTextEmitGlyph(c.character, 1744, 1952, 5);
    // Texels and positions are in sixteenths, hence the factor 16, and depth 5 is shifted up four
    // bits to 80. The corners are 16 texels apart both ways but only 8 lines apart on the screen.
    const std::vector<u32> expected = {(c.u + 1) * 16,
                                       (c.v + 1) * 16,
                                       0xAAAAAAAA,
                                       0xAAAAAAAA,  // texel
                                       10,
                                       20,
                                       30,
                                       128,  // colour
                                       1744 * 16,
                                       1952 * 16,
                                       80,
                                       0xAAAAAAAA,  // position
                                       (c.u + 17) * 16,
                                       (c.v + 17) * 16,
                                       0xAAAAAAAA,
                                       0xAAAAAAAA,
                                       10,
                                       20,
                                       30,
                                       128,
                                       1760 * 16,
                                       1960 * 16,
                                       80,
                                       0xAAAAAAAA};
    std::vector<u32> written;
    for (int i = 0; i < 24; ++i) written.push_back(glyph[i]);
    EXPECT_EQ(written, expected) << c.character;
    EXPECT_EQ(ScreenText->write.Load(), glyph.As<u8>() + 0x60);
  }
}

TEST_F(ScreenTextTest, TheFontGoesToTheGsAndTheTextStateNamesItAndItsPalette) {
  const auto& uploads = Stub(BuildImageUploadPacket);
  const auto& sends = Stub(SendImageUpload);
  ScreenTextLoadFont(0x3A40, 0x3FC0);
  // The buffer width counts in 64 pixels, so 4 is the font's 256. The palette's 8 by 2 pixels are
  // the 16 colours that a 4-bit texel can name.
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(testing::_, 0x3A40, 4, gs::Psm::kT4, 0, 0, 256, 128),
                                   FieldsAre(testing::_, 0x3FC0, 1, gs::Psm::kCt32, 0, 0, 8, 2)));
  EXPECT_THAT(sends, ElementsAre(FieldsAre(testing::_, Ptr<void>(ScreenTextFont)),
                                 FieldsAre(testing::_, Ptr<void>(ScreenTextPalette))));
  const std::vector<u32> font_packet = {0x8001, 0x10004000, 0xE, 0, 0xFFFFFFFF, 0, 3, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Word(ScreenTextFontPacket, i), font_packet[i]) << i;
  ExpectKicked(ScreenTextFontPacket, 2);

  hw::GifChannel->chcr = 0;
  ScreenTextSendGsState();
  // The texture size goes in as powers of two, 8 for 256 and 7 for 128. Both addresses are those
  // given to the font load, so the load has to run before the state is sent.
  const u64 tex0 = u64{0x3A40} | u64{4} << 14 | u64{20} << 20 | u64{8} << 26 | u64{7} << 30 |
                   u64{1} << 34 | u64{0x3FC0} << 37 | u64{4} << 61;
  // The tag announces five register writes, each a value followed by its register number, which
  // makes six quadwords in all.
  const std::vector<u64> expected = {
      0x1000400000008005, 0xE, tex0, 6, 0x60, 0x14, 0, 0x49, 0x44, 0x42, 1, 0x1C};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(ScreenTextStatePacket.As<u64>()[i], expected[i]) << i;
  ExpectKicked(ScreenTextStatePacket, 6);
}

}  // namespace
}  // namespace lifted
