// Screens H1 and H2 drawn by the software GS from their entries. H1: its pictures loaded, its
// rows' windows and names, the picture in its frame and the picture selector under it, each in its
// place.
#include <gtest/gtest.h>

#include "lifted/menu/two_player_battle/records.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/records/menu.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr u32 kNoBody = 0x22E4F0;
constexpr u32 kGroupBodies[11] = {0x22E2C8, kNoBody, 0x22E2F8, 0x22E318, kNoBody, 0x22E32C,
                                  0x22E3EC, kNoBody, 0x22E43C, 0x22E468, 0x22E494};
constexpr i32 kPicturesFile = 3102, kPictures = 15;
// The first picture's colour.
constexpr u32 kFirstPicture = 0x202080;

// Picture k in red and green 0x20 and blue 0x80 + 4k.
u32 PictureColour(i32 picture) {
  return 0x80000000 | static_cast<u32>(0x80 + 4 * picture) << 16 | 0x2020;
}

using ScreenH1Frame = MenuScreenFrame;

TEST_F(ScreenH1Frame, ItsRowsPictureAndSelectorStandInTheirPlaces) {
  SetUpMenus();
  for (i32 g = 0; g < 11; ++g) ScreenH1GroupTable[g] = kGroupBodies[g];
  PlantFloats(ScreenH1NumberLayout, {380.0, 250.0, 430.0, 560.0});
  menu_data::PlantTexts(MenuTexts3300 + 0, 10, 4,
                        {"ROW", "", "ROW", "ROW", "ROW", "ROW", "A", "B",   "C",   "D", "E",
                         "F",   "", "",    "L",   "R",   "",    "",  "ROW", "ROW", "P", "Q"});
  GivePictures(kPicturesFile, kPictures, PictureColour, 40, 6);
  const Picture shown = ShowScreen("screen_h1.png", 60, [&] {
    LayoutWorkAreaSlot11();
    MenuScreenH1Entry(0);
  });
  ColoursOf(shown).Are({
      // The title bar; the first picture inside its frame from 240 to 464 across and 56 to 160
      // down.
      {300, 32, kWindow},
      {350, 100, kFirstPicture},
      {350, 158, kFirstPicture},
      {350, 164, Not(kFirstPicture)},
      // The second row's name "ROW" from 24 across and 93 down, the window right of it, and nothing
      // under the seventh row.
      {30, 100, kLabel},
      {100, 100, kWindow},
      {100, 280, kWindow},
      {100, 316, kClear},
      // The selector's "PIC" under the picture, from 240 across and 165 down.
      {244, 172, kLabel},
  });
}

// Screen H2, its first load done on an earlier visit: the title, the five rows with their captions
// under the list's bars, and the bottom bar.
TEST_F(ScreenH1Frame, ScreenH2ShowsItsRowsWithTheirCaptions) {
  constexpr i32 kLoadedByte = 3;
  SetUpMenus();
  menu_data::PlantTexts(MenuTexts3300 + 0, 10, 22, {"ROW", "ROW", "ROW", "ROW", "LAST"});
  MenuPackInAtOnce();
  const Picture shown = ShowScreen("screen_h2.png", 60, [&] {
    MenuScreenStates->unk09[kLoadedByte] = 1;
    LayoutWorkAreaSlot12();
    MenuScreenH2Entry(0);
  });
  ExpectFiveCaptionedRows(shown, 324);
}

}  // namespace
}  // namespace lifted
