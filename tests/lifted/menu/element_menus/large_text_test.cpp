// The large text drawer: the glyph cut from its sheet, its upload, and the shadow and glyph
// sprites of each character.
#include "lifted/library/support/routines.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using gs::Reg;

// Feeds the text drawer a patterned sheet and catches what it sends. Uploads and packets are
// copied at the moment of the call, because the drawer goes on to reuse its two packet buffers and
// two glyph buffers.
class LargeText : public GameTest {
 protected:
  LargeText() {
    // The 0x220 quadwords are split into two packet buffers of 0x110, and Menu2DPacketIndex picks
    // between them.
    Menu2DPacketTable[0] = buffers;
    Menu2DPacketTable[1] = buffers + 0x110;
    // A glyph image is 32 rows of 16 bytes, which at 4 bits a pixel is 32 by 32 pixels.
    Menu2DGlyphBuffers[0] = New<u8>(512);
    Menu2DGlyphBuffers[1] = New<u8>(512);
    // Four different words, so the test can tell which of them the shadow uses.
    for (i32 n = 0; n < 4; ++n) Menu2DTextShadowColour->words[n] = 10 + n;
    // The table starts at code 40, which is 'I' (0x49 - 0x21), so 'A' at code 32 lies below it.
    Menu2DNarrowGlyphTable[0] = 0x274A44;  // 'I'
    Menu2DNarrowGlyphTable[1] = 0x274A20;  // 'J'
    for (i32 n = 2; n < 44; ++n) Menu2DNarrowGlyphTable[n] = 0x274A60;
    for (u32 n = 0; n < 0x4000; ++n) sheet[n] = static_cast<u8>(n * 7);
    sheets = &Stub(PackEntryAddress, [this](Ptr<DataPack>, i32) { return sheet.As<void>(); });
    // One-byte codes count from '!': 'A' is 0x41 - 0x21 = 32.
    Stub(DecodeMenuTextLines, [](Ptr<u8> text, Ptr<i32> codes) {
      codes[0] = text[0] - 0x21;
      return 0;
    });
    Stub(DecodeMenuTextSjis, [](Ptr<u8>, Ptr<i32> codes) {
      codes[0] = 234;
      return 0;
    });
    Stub(Menu2DSjisToEuc);
    Stub(SyncDataCacheRange);
    Stub(UploadMenu2DImage,
         [this](Ptr<void> data, i32 block, i32, i32, i32 width, i32, i32 format) {
           uploads.emplace_back(data.address, block, width, format);
           glyphs.push_back(HostBytes(data, 512));
           // Changing the index here, as the send below also does, makes the drawer build its next
           // packet in the other buffer.
           Menu2DPacketIndex = 1 - Menu2DPacketIndex;
         });
    Stub(MenuGifPath3, [this](i32 quadwords) {
      sends.push_back(quadwords);
      // The packet has to be decoded before the index changes, while the index still names the
      // buffer it was built in.
      packets.push_back(
          DecodeGif(Menu2DPacketTable[Menu2DPacketIndex], static_cast<u32>(quadwords)));
      Menu2DPacketIndex = 1 - Menu2DPacketIndex;
    });
    header->x = 100;
    header->y = 50;
    header->colour = 0x20;
    header->alpha = 0x70;
    header->depth = 30;
    header->font = 3;
  }

  void Draw(std::string_view text) {
    header->text = NewString(text).As<u8>();
    DrawMenu2DText(header);
  }

  Ptr<Quadword> buffers = New<Quadword>(0x220);
  Ptr<u8> sheet = New<u8>(0x4000);
  Ptr<Menu2DHeaderText> header = New<Menu2DHeaderText>();
  const Calls<Ptr<DataPack>, i32>* sheets;
  std::vector<std::tuple<u32, i32, i32, i32>> uploads;
  std::vector<std::vector<u8>> glyphs;
  std::vector<i32> sends;
  std::vector<std::vector<DecodedWrite>> packets;
};

TEST_F(LargeText, EachCharacterIsUploadedThenDrawnAsAShadowAndAGlyph) {
  Draw("A");
  ASSERT_THAT(sends, ElementsAre(2, 20));
  // In a GS TEX0 value the low 14 bits are the texture's base and bits 20 to 25 its format. Here
  // they are 0x2D40 and 0x14, and the upload checked below must use the same two.
  EXPECT_EQ(packets[0][0], (DecodedWrite{Reg::kTex0_1, 0x800790A621412D40}));
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0], std::make_tuple(Menu2DGlyphBuffers[0].Load().address, 0x2D40, 32, 0x14));
  // 'A' is code 32: cell row 1, column 11 of the one-byte sheet.
  EXPECT_THAT(*sheets, ElementsAre(FieldsAre(MenuDataPack.Load(), 8)));
  // 32 bytes come before the pixels, a cell row is 24 lines of 128 bytes, or 3072, and a 12-pixel
  // cell is 6 bytes wide at 4 bits a pixel.
  const u32 source = 32 + 3072 + 6 * 11;
  for (u32 row = 0; row < 24; ++row) {
    for (u32 n = 0; n < 16; ++n) {
      // The sheet's byte at n is n * 7, so the expected value follows from the address. The ten
      // bytes right of the cell must be cleared, or pixels of an earlier glyph would remain.
      const u8 expected = n < 6 ? static_cast<u8>((source + 128 * row + n) * 7) : 0;
      ASSERT_EQ(glyphs[0][16 * row + n], expected) << row << " " << n;
    }
  }
  for (u32 n = 16 * 24; n < 512; ++n) ASSERT_EQ(glyphs[0][n], 0);
  const auto& draw = packets[1];
  // The flush's tag sets PRIM to 0 first.
  EXPECT_EQ(draw[0], (DecodedWrite{Reg::kPrim, 0}));
  EXPECT_EQ(draw[1], (DecodedWrite{Reg::kTexFlush, 0xFFFFFFFF}));
  // As GS blend settings, 0x42 takes source times alpha away from the frame, which darkens it for
  // the shadow, and the glyph's 0x48 further down adds it.
  EXPECT_EQ(draw[2], (DecodedWrite{Reg::kAlpha_1, 0x42}));
  // Each sprite gives two corners, shadow first. X is in 1/16 pixel, while a line of the header's
  // y counts 8, so the 24-line cell is 192 high. The shadow lies one step right and down, and the
  // glyph's depth is one more than the shadow's.
  const auto positions = ValuesOf(Reg::kXyz2, draw);
  EXPECT_THAT(
      positions,
      ElementsAre(GsValue(gs::Xyz{(100 + 1729) * 16, 50 * 8 + 0x7908, 30}).word,
                  GsValue(gs::Xyz{(100 + 1729 + 12) * 16, 50 * 8 + 0x7908 + 192, 30}).word,
                  GsValue(gs::Xyz{(100 + 1728) * 16, 50 * 8 + 0x7900, 31}).word,
                  GsValue(gs::Xyz{(100 + 1728 + 12) * 16, 50 * 8 + 0x7900 + 192, 31}).word));
  const auto colours = ValuesOf(Reg::kRgbaq, draw);
  // The shadow takes words 0 to 2 as its colour, but its alpha is the header's 0x70 and not word
  // 3.
  EXPECT_EQ(colours[0], GsValue(gs::Rgbaq{10, 11, 12, 0x70, 1.0f}).word);
  EXPECT_EQ(colours[2], GsValue(gs::Rgbaq{0x20, 0x20, 0x20, 0x70, 1.0f}).word);
  EXPECT_EQ(ValuesOf(Reg::kUv, draw)[1], GsValue(gs::Uv{200, 400}).word);
  EXPECT_EQ(draw[10], (DecodedWrite{Reg::kAlpha_1, 0x48}));
}

TEST_F(LargeText, NarrowGlyphsAreCutAndASpaceTakesTheLastCellWidth) {
  Draw("I J");
  // The texture setting goes out once for the string and the space sends nothing, which leaves one
  // packet each for 'I' and 'J'.
  ASSERT_THAT(sends, ElementsAre(2, 20, 20));
  // Texture positions are in 1/16 texel, so 16 skips one column of 'I' and the 48 of 'J' skips
  // three.
  EXPECT_EQ(ValuesOf(Reg::kUv, packets[1])[0], GsValue(gs::Uv{16, 0}).word);
  EXPECT_EQ(ValuesOf(Reg::kUv, packets[1])[1], GsValue(gs::Uv{192, 400}).word);
  // 'I' is 10 wide, the space 12, so 'J' starts at 122; 'J' is 6 wide.
  const auto j = ValuesOf(Reg::kXyz2, packets[2]);
  // Values 2 and 3 are the glyph's corners; 0 and 1 belong to its shadow.
  EXPECT_EQ(gs::Xyz::Decode(j[2]).x, (122u + 1728) * 16);
  EXPECT_EQ(gs::Xyz::Decode(j[3]).x, (128u + 1728) * 16);
  EXPECT_EQ(ValuesOf(Reg::kUv, packets[2])[0], GsValue(gs::Uv{48, 0}).word);
  // The glyph images take turns.
  EXPECT_EQ(std::get<0>(uploads[1]), Menu2DGlyphBuffers[1].Load().address);
}

TEST_F(LargeText, FontFourReadsTwoByteCharactersAsShiftJis) {
  header->font = 4;
  // The 'Z' ends the \xA0 escape because it is no hex digit; a letter from A to F would be read as
  // part of the number.
  Draw("\x82\xA0Z");
  ASSERT_THAT(sends, ElementsAre(2, 20, 20));
  // Code 234: sheet 6, cell row 3, column 4, twelve bytes a row; the next character at pen + 24.
  EXPECT_THAT(*sheets, ElementsAre(FieldsAre(testing::_, 6), FieldsAre(testing::_, 8)));
  // With ten cells a row and five rows a sheet, 234 = 4 * 50 + 3 * 10 + 4. Twelve bytes are 24
  // pixels, which is also how far the pen moves on.
  const u32 source = 32 + 3 * 3072 + 12 * 4;
  EXPECT_EQ(glyphs[0][11], static_cast<u8>((source + 11) * 7));
  EXPECT_EQ(glyphs[0][12], 0);
  EXPECT_EQ(ValuesOf(Reg::kUv, packets[1])[1], GsValue(gs::Uv{400, 400}).word);
  EXPECT_EQ(gs::Xyz::Decode(ValuesOf(Reg::kXyz2, packets[2])[2]).x, (124u + 1728) * 16);
}

}  // namespace
}  // namespace lifted
