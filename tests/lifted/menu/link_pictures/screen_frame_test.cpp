// Screen K drawn by the software GS from its entry: its pictures loaded, its windows, labels,
// picture and picture selector created on their schedule, each in its place.
#include <gtest/gtest.h>

#include "lifted/menu/link_check/records.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/link_pictures/records.h"
#include "lifted/menu/link_pictures/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/menu.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr u32 kItems[11] = {0x23DEF8, 0x23DF28, 0x23E16C, 0x23DF44, 0x23DF58, 0x23E018,
                            0x23E068, 0x23E094, 0x23E0C0, 0x23E16C, 0x23E16C};
constexpr i32 kPicturesFile = 3103, kPictures = 21;
// The first picture's colour.
constexpr u32 kFirstPicture = 0x804000;

// Picture k in red 0x80, green 0x40 and blue 4k.
u32 PictureColour(i32 picture) { return 0x80000000 | static_cast<u32>(4 * picture) << 16 | 0x4080; }

using ScreenKGsFrame = MenuScreenFrame;

TEST_F(ScreenKGsFrame, ItsWindowsLabelsAndPictureStandInTheirPlaces) {
  SetUpMenus();
  for (i32 k = 0; k < 11; ++k) ScreenKItemTable[k] = kItems[k];
  menu_data::PlantTexts(MenuTexts3300 + 0, 10, 4,
                        {"", "", "", "", "", "", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
  menu_data::PlantTexts(MenuTexts3300 + 0, 60, 28,
                        {"ROW", "ROW", "ROW", "ROW", "ROW", "ROW", "ROW"});
  GivePictures(kPicturesFile, kPictures, PictureColour, 30);
  Stub(CommFindInterface, [](i32) { return 0; });
  const Picture shown = ShowScreen("screen_k.png", 60, [&] {
    LayoutWorkAreaSlot15();
    MenuScreenKEntry(0);
  });
  ColoursOf(shown).Are({
      // The title plate and the bar beside it, and the first picture inside its frame.
      {90, 32, kWindow},
      {300, 32, kWindow},
      {350, 100, kFirstPicture},
      {460, 100, kFirstPicture},
      {470, 100, Not(kFirstPicture)},
      // The second row's "ROW" from 24 across and 93 down, and the window right of it.
      {30, 100, kLabel},
      {100, 100, kWindow},
      // The selector shows the first picture's name, "PIC", from 240 across and 165 down.
      {244, 172, kLabel},
      {264, 172, kLabel},
      {300, 172, Not(kLabel)},
  });
}

// Screen K2: the title, its two rows with their names under the list's bars, and the chosen row's
// description in the bottom window, in the pack's font.
TEST_F(ScreenKGsFrame, ScreenK2ShowsItsRowsAndTheChosenRowsDescription) {
  SetUpMenus();
  menu_data::PlantTexts(MenuTexts3300 + 0, 60, 28, {"", "", "", "", "", "", "", "HOST", "JOIN"});
  menu_data::PlantTexts(MenuTexts3302 + 0, 10, 12, {"", "CABLE", "NET"});
  const Picture shown = ShowScreen("screen_k2.png", 40, [&] {
    MenuCursorTable[4] = 1;  // the second row
    LayoutWorkAreaSlot15();
    MenuScreenK2Entry(0);
  });
  ColoursOf(shown).Are({
      {300, 32, kWindow},
      {300, 64, kClear},
      // The first row's window with "HOST" from 24 across and 57 down; the second row, the chosen
      // one, lies under the lit bar.
      {28, 64, kLabel},
      {100, 64, kWindow},
      {100, 100, Not(kWindow)},
      // "NET", the second row's description, from 32 across and 396 down.
      {36, 404, kText},
      {48, 404, kText},
      {60, 404, kText},
      {80, 404, kWindow},
  });
}

}  // namespace
}  // namespace lifted
