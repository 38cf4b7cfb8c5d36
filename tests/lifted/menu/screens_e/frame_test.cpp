// The slide-in text panels and the corner sprite drawn by the software GS in the menus: the panels
// that the screens' set-up makes, a page that lists two of them, and the corner sprite that screen
// D2 adds, each standing at its place in its colours once the panels have slid in.
#include <gtest/gtest.h>

#include <string_view>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/screens_e/records.h"
#include "lifted/menu/screens_e/routines.h"
#include "lifted/records/menu.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

// The panels' two text styles: row 1 a dull red, row 0 a dull green.
constexpr u32 kFirstStyle = 0x602020, kSecondStyle = 0x206020;
// The corner sprite's tint on the flat sheet.
constexpr u32 kCorner = 0x057D96;
constexpr i32 kPage = 2;

void PlantText(i32 n, std::string_view text) {
  const Ptr<char> at = SlidePanelTexts[n]->bytes;
  for (u32 i = 0; i < text.size(); ++i) at[i] = text[i];
  at[text.size()] = '\0';
}

void PlantStyle(i32 row, F32 red, F32 green, F32 blue) {
  SlidePanelStyleTable[row]->words[0] = red.bits;
  SlidePanelStyleTable[row]->words[1] = green.bits;
  SlidePanelStyleTable[row]->words[2] = blue.bits;
}

using SlidePanelsFrame = MenuScreenFrame;

TEST_F(SlidePanelsFrame, TheListedPanelsAndTheCornerSpriteStandInTheirPlaces) {
  SetUpMenus();
  PlantStyle(1, 96.0f, 32.0f, 32.0f);
  PlantStyle(0, 32.0f, 96.0f, 32.0f);
  PlantFloats(&SlidePanelQueueThreshold, {500, 32, 16});  // threshold, fade out, fade in
  for (i32 n = 0; n < kSlidePanels; ++n) SlidePanelWidthTable[n] = 96;
  for (i32 n = 0; n < 11; ++n) PlantText(n, "AB");
  // Page 2 lists panel 0 at 100 and panel 7 at 400 across; panel 3's target lists it nowhere.
  PlantFloats(SlidePanelPageTable[kPage], {0.0, 100.0, 7.0, 400.0, 3.0, 0.0});
  CornerSpriteRects[0]->u0 = 0;
  CornerSpriteRects[0]->top = 0;
  CornerSpriteRects[0]->u1 = 64;
  CornerSpriteRects[0]->bottom = 16;
  // A screen reports its page change from its task, after the frame's start has cleared the
  // report; here the report comes where the input is read, which this test does without.
  bool page_due = false;
  Stub(MenuReadInput, [&] {
    if (!page_due) return;
    MenuUnk4685C4 = kPage;
    MenuFrameReport = 1;
    page_due = false;
  });
  StubPending();
  EnterMenus([&] {
    SetUpSlidePanels();
    MenuScreenStates->unk01[0] = 1;  // screen D2 is showing: the sprite stays
    CreateCornerSprite(0);
    page_due = true;
    Frames(30);
  });
  const Picture shown = Screen();
  shown.SavePng("slide_panels.png");
  // Panel 0's four texts "AB" from 100 across, 32 to 40 down, in the styles 1, 0, 1, 0.
  EXPECT_EQ(shown.At(104, 36), kFirstStyle);
  EXPECT_EQ(shown.At(118, 36), kFirstStyle);
  EXPECT_EQ(shown.At(128, 36), kSecondStyle);
  EXPECT_EQ(shown.At(152, 36), kFirstStyle);
  EXPECT_EQ(shown.At(176, 36), kSecondStyle);
  EXPECT_EQ(shown.At(104, 44), kClear);
  EXPECT_EQ(shown.At(98, 36), kClear);
  // Panel 7's two from 400 across; nothing between the panels or right of panel 7.
  EXPECT_EQ(shown.At(404, 36), kFirstStyle);
  EXPECT_EQ(shown.At(428, 36), kSecondStyle);
  EXPECT_EQ(shown.At(300, 36), kClear);
  EXPECT_EQ(shown.At(460, 36), kClear);
  // The corner sprite from 16 to 80 across and 24 to 40 down.
  EXPECT_EQ(shown.At(20, 28), kCorner);
  EXPECT_EQ(shown.At(76, 28), kCorner);
  EXPECT_EQ(shown.At(84, 28), kClear);
  EXPECT_EQ(shown.At(20, 44), kClear);
}

}  // namespace
}  // namespace lifted
