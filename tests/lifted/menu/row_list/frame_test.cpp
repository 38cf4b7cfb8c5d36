// Screen J's list drawn by the software GS from its start: the title, the eight rows' windows
// with their texts, labels and numbers, the footer, and the list's bars, each in its place. The
// rows' texts are text boxes in the pack's font, a block for each letter.
#include <gtest/gtest.h>

#include "lifted/menu/row_list/routines.h"
#include "lifted/records/menu.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr i32 kFirstLabelRecord = 40, kSecondLabelRecord = 50;

using ScreenJFrame = MenuScreenFrame;

TEST_F(ScreenJFrame, ItsRowsShowTheirWindowsTextsAndLabels) {
  SetUpMenus();
  menu_data::PlantTexts(MenuTexts3300 + 0, kFirstLabelRecord, 19, {"A", "B", "C", "WIN"});
  menu_data::PlantTexts(MenuTexts3300 + 0, kSecondLabelRecord, 27, {"A", "B", "C", "L", "R"});
  PlantFloats(ScreenJListColumnX, {160.0, 240.0, 320.0, 520.0});
  const Picture shown = ShowScreen("screen_j.png", 60, [&] {
    for (i32 row = 0; row < 8; ++row) {
      PlantString(MenuTable2000.Load()->texts[2 * row].As<char>(), "ROUTE");
      MenuTable2000.Load()->values[2 * row] = 10 + row;
      MenuTable2000.Load()->values[2 * row + 1] = 20 + row;
    }
    LayoutWorkAreaSlot18();
    ScreenJListStart(0);
  });
  ColoursOf(shown).Are({
      // The title, the footer, and the last row's window right of its widgets.
      {300, 32, kWindow},
      {300, 416, kWindow},
      {300, 340, kWindow},
      {600, 340, kClear},
      // The second row: "ROUTE" from 72 across and 92 down, a block of 10 in each cell of 12.
      {76, 100, kText},
      {88, 100, kText},
      {124, 100, kText},
      // Between the letters only their shadows fall; right of the last the window shows.
      {83, 100, Not(kText)},
      {95, 100, Not(kText)},
      {134, 100, kWindow},
      // Its labels: "WIN" at 448 and "L" at 240, 16 lines from 108 and 93 down.
      {452, 112, kLabel},
      {244, 97, kLabel},
      {230, 97, kWindow},
      // Its numbers "11" and "21" end before their anchors, 520 and 552, from 103 down; a one is a
      // narrow stroke.
      {502, 110, kLabel},
      {514, 110, kLabel},
      {534, 110, kLabel},
      {546, 110, kLabel},
      {508, 110, kWindow},
      {524, 110, kWindow},
      {556, 110, kWindow},
      // The first row lies under the list's lit bar.
      {300, 60, Not(kWindow)},
  });
}

}  // namespace
}  // namespace lifted
