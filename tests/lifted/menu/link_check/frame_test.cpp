// Screen L drawn by the software GS from its entry, once the link check has passed: the picture
// loaded from its pack, the rows' windows and names, the choices of rows 6 to 8, the picture
// selector and the row's text under the rows, each in its place.
#include <gtest/gtest.h>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/link_check/records.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/menu.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr u32 kItems[11] = {0x24213C, 0x242160, 0x2422E8, 0x2422E8, 0x2422E8, 0x242180,
                            0x242194, 0x242254, 0x2422A4, 0x2422E8, 0x2422DC};
constexpr i32 kPicturesFile = 3103, kPictures = 21;
// The first picture's colour.
constexpr u32 kFirstPicture = 0x408000;

// Picture k in red 0x40, green 0x80 and blue 4k.
u32 PictureColour(i32 picture) { return 0x80000000 | static_cast<u32>(4 * picture) << 16 | 0x8040; }

using ScreenLFrame = MenuScreenFrame;

TEST_F(ScreenLFrame, ItsRowsChoicesAndPictureStandInTheirPlaces) {
  SetUpMenus();
  for (i32 k = 0; k < 11; ++k) ScreenLItemTable[k] = kItems[k];
  PlantFloats(ScreenLChoiceLabelY, {285.0, 321.0, 357.0});
  menu_data::PlantTexts(MenuTexts3300 + 0, 10, 4,
                        {"", "", "", "", "", "", "A", "B", "C", "D", "E", "F"});
  menu_data::PlantTexts(MenuTexts3300 + 0, 60, 28,
                        {"",    "",    "",    "",    "",    "",    "",    "",    "",    "ROW",
                         "ROW", "ROW", "ROW", "ROW", "ROW", "ROW", "ROW", "ROW", "YES", "NO"});
  menu_data::PlantTexts(MenuTexts3302 + 0, 10, 12,
                        {"", "", "", "FIRST", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8"});
  GivePictures(kPicturesFile, kPictures, PictureColour, 30);
  // The link to the other console holds, and it sends nothing.
  Stub(RunCommSessionCheck, [](i32, i32) { return 0; });
  Stub(NetReceiveBytes, [](Ptr<void>, i32) { return 0; });
  Stub(NetSendBytes, [](Ptr<void>, i32 bytes) { return bytes; });
  const Picture shown = ShowScreen("screen_l.png", 60, [&] {
    LayoutWorkAreaSlot15B();
    MenuScreenLEntry();
  });
  ColoursOf(shown).Are({
      // The title bar, and the first picture inside its frame from 240 to 464 across.
      {300, 32, kWindow},
      {350, 200, kFirstPicture},
      {244, 200, kFirstPicture},
      {236, 200, Not(kFirstPicture)},
      // The second row's name "ROW" from 24 across and 93 down, the window right of it.
      {30, 100, kLabel},
      {100, 100, kWindow},
      // The selector's "PIC" under the picture, from 240 across and 249 down.
      {244, 256, kLabel},
      // The first row's text "FIRST" in the bottom window from 32 across and 396 down, the pack's
      // font in the text's grey; the window right of it.
      {36, 404, kText},
      {36, 412, kText},
      {120, 404, kWindow},
  });
}

}  // namespace
}  // namespace lifted
