// Screen O drawn by the software GS from its entry: the title, the rows' windows with their names,
// the bottom bar with its texts, and the list's bars over the rows.
#include <gtest/gtest.h>

#include "lifted/menu/garage/records.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/records/menu.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

using ScreenOFrame = MenuScreenFrame;

TEST_F(ScreenOFrame, ItsRowsAndBarStandInTheirPlacesWithTheirNames) {
  SetUpMenus();
  menu_data::PlantTexts(MenuTexts3300 + 0, 10, 19, {"A", "B", "BACK", "X"});
  menu_data::PlantTexts(
      MenuTexts3300 + 0, 20, 20,
      {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "RA", "RB", "RC"});
  const u32 blocks[] = {0x257CB8, 0x257CC8, 0x257D74, 0x257E24, 0x257ED4, 0x257F84, 0x258034,
                        0x2580E4, 0x258194, 0x258244, 0x2582F4, 0x2583E0, 0x258490, 0x25854C};
  for (i32 k = 0; k < 14; ++k) MenuScreenOBuildTable[k] = blocks[k];
  PlantFloats(GarageTopWindowLeft, {168.0});
  const Picture shown = ShowScreen("screen_o.png", 90, [&] {
    LayoutWorkAreaSlot3(0);
    MenuScreenOEntry(0, 0);
  });
  ColoursOf(shown).Are({
      // The title and the bottom bar.
      {300, 32, kWindow},
      {300, 416, kWindow},
      // The third row, 112 to 136 down, its name "R2" from 24 across and 117 down; nothing right of
      // the rows.
      CaptionedRow(124, "R2"),
      {300, 124, kClear},
      // Twelve rows are shown, the last from 364 to 388; the first lies under the list's lit bar.
      {100, 376, kWindow},
      {100, 398, kClear},
      {100, 68, Not(kWindow)},
  });
}

}  // namespace
}  // namespace lifted
