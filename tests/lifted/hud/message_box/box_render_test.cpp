// The message box and the large font's strings drawn by their routines through the DMA
// controller and the GIF into the software GS.
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/textures/routines.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

class BoxRender : public GsFixture {
 protected:
  // Sets the 4-bit texel (x, y) of a picture 32 texels wide, two to a byte, the first low.
  static void SetTexel(Ptr<u8> picture, i32 x, i32 y, u8 index) {
    const Ptr<u8> byte = picture + (y * 32 + x) / 2;
    *byte = x % 2 == 0 ? static_cast<u8>((*byte & 0xF0) | index)
                       : static_cast<u8>((*byte & 0x0F) | index << 4);
  }
};

constexpr u32 kGrey = 0x808080;
constexpr u32 kDark = 0x505050;  // 128 less 64 x 96 / 128
constexpr u32 kHud = 0x804000;
constexpr u32 kGlyph = 0xFF7F00;  // white, tinted by the HUD colour
// Half-way from the dark interior to the glyph, each channel rounded down.
constexpr u32 kHalfGlyph = 0xA76728;

TEST_F(BoxRender, AShowingMessageDrawsItsFrameAndRevealsItsGlyphs) {
  // Picture 16 holds 'A' in texels 0-9 and 'B' in 10-19: 'A' lights its left five columns and 'B'
  // its right five.
  const Ptr<u8> picture = MessageGlyphFile->pictures[16];
  for (i32 y = 0; y < 20; ++y) {
    for (i32 x = 0; x < 5; ++x) SetTexel(picture, x, y, 1);
    for (i32 x = 15; x < 20; ++x) SetTexel(picture, x, y, 1);
  }
  MessageGlyphFile->palette[1] = 0x80FFFFFF;
  GameModeFlags->local_player = 0;
  PlayerProfiles[0]->hud_colour = 3;
  PlayerProfiles[0]->options->show_messages = 1;
  HudColourTable[3]->r = 0x80, HudColourTable[3]->g = 0x40, HudColourTable[3]->b = 0;
  PlantString(MessageBox->text, "ABA");
  MessageBox->mode = MessageBoxState::kShowing;
  MessageBox->counter = 8;  // the first glyph shown, the second half-way, the third not yet
  MessageBox->sound_id = -1;

  Run([&] {
    Boot();
    FillScreen(0x80, 0x80, 0x80, 0x80);
    MessageBoxUpdate();
    sceGsSyncPath(0, 0);
  });
  const Picture frame = Frame1();
  frame.SavePng(testing::TempDir() + "message_box.png");

  EXPECT_EQ(frame.At(100, 100), kGrey);
  EXPECT_EQ(frame.At(200, 160), kGrey);  // the title bar's texture is not there: all clear
  EXPECT_EQ(frame.At(400, 160), kDark);  // the short bar's dark band
  EXPECT_EQ(frame.At(300, 200), kDark);
  EXPECT_EQ(frame.At(300, 215), kGrey);
  // The border: both sides, the top from the title bar on, and the bottom.
  EXPECT_EQ(frame.At(148, 190), kHud);
  EXPECT_EQ(frame.At(491, 190), kHud);
  EXPECT_EQ(frame.At(300, 156), kHud);
  EXPECT_EQ(frame.At(300, 214), kHud);
  EXPECT_EQ(frame.At(200, 156), kGrey);
  // 'A' at 170, 'B' at 180 and the unrevealed 'A' at 190, ten field lines from 167.
  for (const i32 y : {167, 171, 176}) {
    EXPECT_EQ(frame.At(171, y), kGlyph) << y;
    EXPECT_EQ(frame.At(177, y), kDark) << y;
    EXPECT_EQ(frame.At(182, y), kDark) << y;
    EXPECT_EQ(frame.At(187, y), kHalfGlyph) << y;
    EXPECT_EQ(frame.At(191, y), kDark) << y;
  }
  EXPECT_EQ(frame.At(171, 177), kDark);
}

TEST_F(BoxRender, AStringOfTheLargeFontDrawsEachGlyphWithItsOwnPalette) {
  const Ptr<FontDataBlock> font = NewBytes(0x112000).As<FontDataBlock>();
  FontData = font;
  FontCodes = font->codes;
  // 0x81 0x42 names column 3 of row 2, glyph 87; it lights its left twelve columns. 'A' is
  // alphanumeric glyph 10, which lights its left six.
  font->codes->places[0xC2][0] = 3, font->codes->places[0xC2][1] = 2;
  const Ptr<u8> large = font->glyphs[87], letter = font->alphanumerics[10];
  for (i32 y = 0; y < 24; ++y) {
    for (i32 x = 0; x < 12; ++x) large[y * 24 + x] = 1;
    for (i32 x = 0; x < 6; ++x) letter[y * 16 + x] = 1;
  }
  font->palette_a.As<u32>()[1] = 0x80FFFFFF;
  font->palette_b.As<u32>()[1] = 0x8000FF00;
  const Ptr<char> text = NewString(
      "\x81\x42"
      "A");

  Run([&] {
    Boot();
    DrawGlyphString(100, 50, text);
    sceGsSyncPath(0, 0);
  });
  const Picture frame = Frame1();
  frame.SavePng(testing::TempDir() + "glyph_string.png");

  constexpr u32 kWhite = 0xDFDFDF, kGreen = 0x00DF00;  // 255 x 112 / 128
  for (const i32 y : {50, 55, 61}) {
    EXPECT_EQ(frame.At(100, y), kWhite) << y;
    EXPECT_EQ(frame.At(111, y), kWhite) << y;
    EXPECT_EQ(frame.At(112, y), 0u) << y;
    EXPECT_EQ(frame.At(124, y), kGreen) << y;
    EXPECT_EQ(frame.At(129, y), kGreen) << y;
    EXPECT_EQ(frame.At(130, y), 0u) << y;
  }
  EXPECT_EQ(frame.At(100, 62), 0u);
  EXPECT_EQ(frame.At(99, 55), 0u);
}

}  // namespace
}  // namespace lifted
