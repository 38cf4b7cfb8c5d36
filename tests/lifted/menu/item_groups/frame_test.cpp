// Screen Q's choice page drawn by the software GS from its entry: the header, the two choices'
// rows with their names under the list's bars, the bottom bar and the first visit's side panel,
// each in its place.
#include <gtest/gtest.h>

#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr i32 kChoiceTexts = 19;  // The page's section of text table 3300.

using ScreenQFrame = MenuScreenFrame;

TEST_F(ScreenQFrame, TheChoicePagesRowsStandInTheirPlacesWithTheirNames) {
  SetUpMenus();
  menu_data::PlantTexts(MenuTexts3300 + 0, 10, kChoiceTexts, {"BUY", "SELL", "", ""});
  const Picture shown = ShowScreen("screen_q.png", 60, [&] {
    LayoutWorkAreaSlot6B();
    MenuScreenQChoiceEntry(0, 0);
  });
  ColoursOf(shown).Are({
      // The header from 116 to 460 across and 24 to 40 down, the bottom bar from 16 to 464 and 408
      // to 424, nothing right of them.
      {300, 32, kWindow},
      {470, 32, kClear},
      {300, 416, kWindow},
      // The first visit's side panel from 472 to 624 across, 400 to 424 down.
      {550, 404, kWindow},
      {468, 404, kClear},
      // The second row, 88 to 112 down: "SELL" from 24 across and 93 down, the window right of it.
      {28, 100, kLabel},
      {64, 100, kLabel},
      {120, 100, kWindow},
      // Below the two rows the screen is clear; the first row lies under the lit bar.
      {120, 140, kClear},
      {120, 68, Not(kWindow)},
  });
}

}  // namespace
}  // namespace lifted
