// Screens G1 and G2 drawn by the software GS from their entries. G1: its pictures loaded, its
// rows' windows and names, the picture in its frame and the picture selector under it, each in its
// place.
#include <gtest/gtest.h>

#include "lifted/menu/link_settings/records.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/records/menu.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr u32 kTitleStrip = 0x229040, kPreviewFrame = 0x229070, kSelector = 0x229090,
              kPicture = 0x2290A4, kRow4Values = 0x229164, kPanelHeads = 0x2291B4,
              kPanelTexts = 0x2291E0, kPanelNumbers = 0x22920C, kNothing = 0x229204;
constexpr u32 kSteps[10] = {kTitleStrip, kPreviewFrame, kSelector,     kPicture, kRow4Values,
                            kPanelHeads, kPanelTexts,   kPanelNumbers, kNothing, kNothing};
constexpr i32 kPicturesFile = 3103;
// The first picture's colour.
constexpr u32 kFirstPicture = 0x208020;

// Picture k in red 0x20 + 4k, green 0x80 and blue 0x20.
u32 PictureColour(i32 picture) { return 0x80208000 | static_cast<u32>(0x20 + 4 * picture); }

using ScreenG1Frame = MenuScreenFrame;

TEST_F(ScreenG1Frame, ItsRowsPictureAndSelectorStandInTheirPlaces) {
  SetUpMenus();
  for (i32 k = 0; k < 10; ++k) G1BuildCaseTable[k] = kSteps[k];
  menu_data::PlantTexts(
      MenuTexts3300 + 0, 10, 4,
      {"ROW", "ROW", "ROW", "ROW", "ROW", "ROW", "A", "B", "C", "D", "E", "F", "P", "Q", "L", "R"});
  GivePictures(kPicturesFile, kScreenG1Pictures, PictureColour, 40);
  const Picture shown = ShowScreen("screen_g1.png", 60, [&] {
    LayoutWorkAreaSlot13();
    MenuScreenG1Entry(0);
  });
  ColoursOf(shown).Are({
      // The title bar; the first picture inside its frame from 240 to 464 across and 56 to 160
      // down.
      {300, 32, kWindow},
      {350, 100, kFirstPicture},
      {244, 60, kFirstPicture},
      {236, 60, Not(kFirstPicture)},
      // The second row's name "ROW" from 24 across and 93 down, the window right of it; the gap
      // before the third row, which stands from 160 down.
      {30, 100, kLabel},
      {100, 100, kWindow},
      {100, 136, kClear},
      {100, 172, kWindow},
      // The selector's "PIC" under the picture, from 240 across and 165 down.
      {244, 172, kLabel},
  });
}

// Screen G2 on a visit after its first, which set its model up: the title, the five rows with
// their captions under the list's bars, and the bottom bar.
TEST_F(ScreenG1Frame, ScreenG2ShowsItsRowsWithTheirCaptions) {
  constexpr i32 kVisitedByte = 2;
  SetUpMenus();
  menu_data::PlantTexts(MenuTexts3300 + 0, 10, 22, {"ROW", "ROW", "ROW", "ROW", "LAST"});
  MenuPackInAtOnce();
  const Picture shown = ShowScreen("screen_g2.png", 60, [&] {
    MenuScreenStates->unk09[kVisitedByte] = 1;
    LayoutWorkAreaSlot14();
    MenuScreenG2Entry(0, 0);
  });
  ExpectFiveCaptionedRows(shown, 320);
}

}  // namespace
}  // namespace lifted
