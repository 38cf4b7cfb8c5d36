// The submenus' text renderer over a made-up pair of glyph sheets: a packet for each character
// with its staged glyph, inline icons and line breaks, and the pen's advance by the case tables.

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/primitives/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using gs::Reg;

class TextTest : public GameTest {
 protected:
  TextTest() {
    Packet2dBuffers[0] = NewBytes(1024);
    Packet2dBuffers[1] = NewBytes(1024);
    SubmenuGlyphStaging[0] = staging[0];
    SubmenuGlyphStaging[1] = staging[1];
    Stub(KickGifScratchpadPacket, [this](Ptr<void> packet, i32 quadwords) {
      sizes.push_back(quadwords);
      sent.push_back(DecodeGif(packet, static_cast<u32>(quadwords)));
    });
    Stub(PackEntryAddress, [this](Ptr<DataPack>, i32 entry) {
      entries.push_back(entry);
      return (entry == 8 ? narrow : wide).As<void>();
    });
    uploads = &Stub(SendImageRectToGs);
    Stub(DecodeMenuTextLines, [](Ptr<u8> text, Ptr<i32> codes) {
      codes[0] = text[0] - 0x21;
      return 1;
    });
    Stub(DecodeMenuTextSjis, [](Ptr<u8>, Ptr<i32> codes) {
      codes[0] = 123;
      return 1;
    });
    for (i32 i = 0; i < 44; ++i) {
      SubmenuGlyphShiftCases[i] = 0x289DCC;
      SubmenuGlyphAdvanceCases[i] = 0x289FF0;
    }
    SubmenuGlyphShiftCases[0] = 0x289DAC;    // 'I' moves left by 3
    SubmenuGlyphAdvanceCases[0] = 0x289FD0;  // and takes 9
    for (i32 c = 0; c < 4; ++c) colour->lanes[c] = 0x80;
    // Glyph 'A' (32) is at row 1, column 11 of the narrow sheet; its first byte marks it.
    narrow[32 + 3072 + 11 * 6] = 0xA1;
    narrow[32 + 3072 + 11 * 6 + 23 * 128 + 5] = 0xA5;
    wide[32 + 2 * 3072 + 3 * 12] = 0xB1;
  }
  void Draw(const char* text, i32 limit = 255) {
    const Ptr<char> t = NewString(text);
    SubmenuDrawText(t.As<u8>(), limit, 0, colour, GuestFloat(10), GuestFloat(20), GuestFloat(5));
  }
  // The top-left corner of the last sprite of a packet, in window coordinates.
  static std::pair<u64, u64> Corner(const std::vector<DecodedWrite>& writes, size_t n) {
    const std::vector<u64> xyz = ValuesOf(Reg::kXyz2, writes);
    return {xyz[n] & 0xFFFF, (xyz[n] >> 16) & 0xFFFF};
  }

  const Ptr<u8> staging[2] = {NewBytes(512).As<u8>(), NewBytes(512).As<u8>()};
  const Ptr<u8> narrow = NewBytes(32 + 3072 * 5).As<u8>();
  const Ptr<u8> wide = NewBytes(32 + 3072 * 10).As<u8>();
  const Ptr<IntVec4> colour = New<IntVec4>();
  std::vector<std::vector<DecodedWrite>> sent;
  std::vector<i32> sizes, entries;
  const Calls<Ptr<void>, i32, i32, i32, i32, i32, i32>* uploads = nullptr;
};

TEST_F(TextTest, AnEmptyTextOrNoItemsSendsOnlyTheSetUp) {
  Draw("");
  Draw("AB", 0);
  EXPECT_THAT(sizes, ElementsAre(4, 4));
  EXPECT_THAT(sent[0], ElementsAre(Writes(Reg::kTest_1, 0x31001), Writes(Reg::kTex1_1, 0),
                                   Writes(Reg::kTex0_1, 0x800790A621412D40)));
}

TEST_F(TextTest, ACharactersGlyphIsStagedSentAndDrawnInTwoOrThreePasses) {
  Draw("A");
  ASSERT_THAT(sizes, ElementsAre(4, 20));
  EXPECT_EQ(staging[0][0], 0xA1);
  EXPECT_EQ(staging[0][23 * 16 + 5], 0xA5);
  EXPECT_THAT(*uploads, ElementsAre(FieldsAre(staging[0], 0x2D40, 0, 0, 32, 32, 0x14)));
  const std::vector<DecodedWrite>& glyph = sent[1];
  EXPECT_EQ(ValuesOf(Reg::kAlpha_1, glyph), (std::vector<u64>{0x42, 0x48}));
  EXPECT_EQ(ValuesOf(Reg::kTexFlush, glyph).size(), 1u);
  // The shadow one unit right and down: x 1728 + 11, y 1936 + 21 / 2, in 1/16.
  EXPECT_EQ(Corner(glyph, 0), std::make_pair(u64{(1728 + 11) * 16}, u64{(1936 * 2 + 21) * 8}));
  EXPECT_EQ(ValuesOf(Reg::kRgbaq, glyph)[0] & 0xFF, 0x80u);

  sizes.clear();
  colour->x = 0x90;  // not grey: a darkening pass as well
  Draw("A");
  EXPECT_THAT(sizes, ElementsAre(4, 27));
}

TEST_F(TextTest, CodesBreakLinesAndDrawIconsAndThePenFollowsTheCaseTables) {
  Draw("@/", 1);
  EXPECT_THAT(sizes, ElementsAre(4));
  sizes.clear();
  sent.clear();
  Draw("@B");
  ASSERT_THAT(sizes, ElementsAre(4, 27));
  EXPECT_EQ(sent[1][0], Writes(Reg::kTexFlush, 0xFFFFFFFFFFFF0004));
  EXPECT_EQ(sent[1][4], Writes(Reg::kTex0_1, 0x800790E621412730));

  // 'I' is moved left by 3 and takes 9; a space takes 12; then a line break back to x 10.
  sent.clear();
  Draw("II A@/A");
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(Corner(sent[1], 2).first, u64{(1728 + 7) * 16});
  EXPECT_EQ(Corner(sent[2], 2).first, u64{(1728 + 13) * 16});
  EXPECT_EQ(Corner(sent[3], 2).first, u64{(1728 + 34) * 16});
  EXPECT_EQ(Corner(sent[4], 2), std::make_pair(u64{(1728 + 10) * 16}, u64{(1936 * 2 + 44) * 8}));
  EXPECT_EQ(std::get<0>((*uploads)[1]), staging[1]);  // the images are used in turn
  EXPECT_EQ(std::get<0>((*uploads)[2]), staging[0]);
}

TEST_F(TextTest, ATwoByteCharacterTakesItsCellFromItsSheetOfAHundred) {
  Draw("\x88\x9F");
  EXPECT_THAT(entries, ElementsAre(5));
  EXPECT_EQ(staging[0][0], 0xB1);

  // A lead byte at the very end does not step over the end of the text.
  sizes.clear();
  const Ptr<u8> text = NewBytes(8).As<u8>();
  text[0] = 0x88;
  text[2] = 'A';
  SubmenuDrawText(text, 255, 0, colour, GuestFloat(0), GuestFloat(0), GuestFloat(0));
  EXPECT_THAT(sizes, ElementsAre(4, 20));
}

}  // namespace
}  // namespace lifted
