/*
 * Checks the font's set-up and the uploads of its glyph images and palettes.
 * BuildImageUploadPacket and SendImageUpload are stubs whose logs run in step, so the same index
 * in set_ups and sends belongs to one upload. The font block is a bare address, which turns the
 * expected source addresses into plain sums.
 */
#include "lifted/flow/boot/main_data.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class FontTest : public GameTest {
 protected:
  const Ptr<FontDataBlock> font = Ptr<FontDataBlock>(0x800000);
  const Calls<Ptr<ImageUploadPacket>, i32, i32, gs::Psm, i32, i32, i32, i32>& set_ups =
      Stub(BuildImageUploadPacket);
  const Calls<Ptr<ImageUploadPacket>, Ptr<void>>& sends = Stub(SendImageUpload);
};

TEST_F(FontTest, TheResetAndTheSetUpFillTheFontsWords) {
  FontState4 = 5, FontState8 = 6;
  EXPECT_EQ(ResetFontGlobals(), 9999);
  EXPECT_EQ(std::vector<i32>({FontState4, FontWord9999, FontState8}),
            std::vector<i32>({0, 9999, 0}));

  LoadBuffer = Ptr<void>(0x1230000);
  const auto& loads = Stub(LoadTextureArchive);
  Stub(WaitDiscLoad);
  FontState8 = 3;
  // The result is the size of the part before the code tables, which is why FontCodes ends up at
  // 0x800000 + 0x108C00 = 0x908C00.
  EXPECT_EQ(InitFontData(font), 0x108C00);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(6, Ptr<void>(0x1230000), 1)));
  EXPECT_EQ(StubCallNames(), std::vector<std::string>({"LoadTextureArchive", "WaitDiscLoad"}));
  EXPECT_EQ(FontData.Load(), font);
  EXPECT_EQ(FontCodes.Load().address, 0x908C00u);
  EXPECT_EQ(FontState8, 0);
}

TEST_F(FontTest, AGlyphsWidthAndPaletteFollowItsFlags) {
  const Ptr<u8> image(0x600000), palette(0x610000);
  Stub(FlushCache);
  // None of these flags has bit 0x01, so the palette is left out and three calls make three
  // uploads. Bit 0x10 selects the 24-texel width; the others give 16.
  for (const u32 flags : {0x10u, 0x20u, 0x00u}) UploadGlyphImage(image, palette, flags);
  ASSERT_EQ(set_ups.size(), 3u);
  EXPECT_THAT(
      std::vector<i32>({std::get<6>(set_ups[0]), std::get<6>(set_ups[1]), std::get<6>(set_ups[2])}),
      ElementsAre(24, 16, 16));
  EXPECT_EQ(std::get<1>(set_ups[0]), 0x3B20);
  EXPECT_EQ(std::get<3>(set_ups[0]), gs::Psm::kT8);
  EXPECT_EQ(std::get<7>(set_ups[0]), 24);

  // Bit 0x01 adds a palette upload after the image, so this call takes logs 3 and 4. The palette
  // goes to 0x3FFC as 16 x 16 32-bit texels, which is 256 colours.
  UploadGlyphImage(image, palette, 0x11);
  ASSERT_EQ(set_ups.size(), 5u);
  EXPECT_THAT(set_ups[4],
              FieldsAre(std::get<0>(set_ups[4]), 0x3FFC, 1, gs::Psm::kCt32, 0, 0, 16, 16));
  EXPECT_EQ(std::get<1>(sends[4]), Ptr<void>(palette));
}

TEST_F(FontTest, ASmallGlyphComesFromItsPlaceInTheFontAndPaletteAOnRequest) {
  FontData = font;
  Stub(FlushCache);
  UploadSmallGlyph(5, 0);
  // A 16 x 16 glyph of 8-bit texels takes 256 bytes, so glyph 5 lies 0x500 past 0x8BA000.
  EXPECT_THAT(sends, ElementsAre(FieldsAre(std::get<0>(sends[0]), Ptr<void>(0x8BA500))));
  EXPECT_THAT(set_ups[0],
              FieldsAre(std::get<0>(set_ups[0]), 0x3B20, 0, gs::Psm::kT8, 0, 0, 16, 16));
  UploadSmallGlyph(5, 1);
  ASSERT_EQ(sends.size(), 3u);
  // Send 1 was the image again; send 2 is palette A, which lies at the very start of the font
  // block.
  EXPECT_EQ(std::get<1>(sends[2]), Ptr<void>(font));
}

}  // namespace
}  // namespace lifted
