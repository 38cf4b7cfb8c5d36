// Screen Q's list page drawn by the software GS from its entry: the header, the twelve rows shown
// of the fourteen with their labels, the list's lit bar over the selected row, the markers and
// cursors beside the top and bottom rows, and the bottom bar.
#include <gtest/gtest.h>

#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/records/menu.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr i32 kRowTexts = 20, kPanelTexts = 19;  // The page's sections of text table 3300.
constexpr u32 kMarker = 0xFFA949;                // A marker with a cursor's glow over it.

using ScreenQListFrame = MenuScreenFrame;

TEST_F(ScreenQListFrame, TheFirstTwelveRowsStandInTheirPlacesWithTheirLabels) {
  SetUpMenus();
  menu_data::PlantTexts(MenuTexts3300 + 0, 10, kPanelTexts, {"BUY", "SELL", "TOTAL", "GOLD"});
  menu_data::PlantTexts(MenuTexts3300 + 0, 20, kRowTexts,
                        {"ROW", "ROW", "ROW", "ROW", "ROW", "ROW", "ROW", "ROW", "ROW", "ROW",
                         "ROW", "LAST", "HID", "HID"});
  const u32 steps[14] = {0x25ECB0, 0x25ECC0, 0x25ED6C, 0x25EE1C, 0x25EECC, 0x25EF7C, 0x25F02C,
                         0x25F0DC, 0x25F18C, 0x25F23C, 0x25F2EC, 0x25F3D8, 0x25F488, 0x25F544};
  for (i32 i = 0; i < 14; ++i) ScreenQOpenStepTable[i] = steps[i];
  MenuSpriteShowStep = 16.0f;  // The markers fade in 16 a frame.
  const Picture shown = ShowScreen("screen_q_list.png", 60, [&] {
    LayoutWorkAreaSlot6B();
    // The choice page, which opens this one, shows the list from its first item.
    ScreenQListFirstVisible = 0;
    ScreenQListLastVisible = 11;
    MenuScreenQListEntry(0);
  });
  ColoursOf(shown).Are({
      // The header from 116 to 460 across and 24 to 40 down; the bottom bar from 16 to 464 and 408
      // to 424.
      {300, 32, kWindow},
      {470, 32, kClear},
      {300, 416, kWindow},
      {470, 416, kClear},
      // Rows from 16 to 196 across, 28 apart from 56 down and 24 high, each label from 24 across
      // and 5 down: the second row's "ROW" ends at 60, the twelfth row's "LAST" at 72.
      {28, 96, kLabel},
      {58, 96, kLabel},
      {62, 96, kWindow},
      {70, 376, kLabel},
      {74, 376, kWindow},
      {70, 348, kWindow},
      // The thirteenth and fourteenth items are not shown: below the twelfth row the screen is
      // clear down to the bottom bar.
      {120, 396, kClear},
      // The list's bar lies over the selected first row, from 12 to 200 across and 52 to 84 down.
      {100, 68, Not(kWindow)},
      {14, 54, Not(kClear)},
      // Beside the first and the twelfth rows the markers from 200 to 216 across in their orange
      // (255, 134, 45), with the cursors' glow from 196 to 220 added over them; nothing between.
      {210, 70, kMarker},
      {210, 372, kMarker},
      {198, 62, Not(kClear)},
      {210, 356, kClear},
      {222, 70, kClear},
  });
}

}  // namespace
}  // namespace lifted
