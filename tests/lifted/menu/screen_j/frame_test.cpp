// Screen J's list drawn by the software GS from its start: the title, the eight rows' windows
// with their texts, labels and numbers, the footer, and the list's bars, each in its place. The
// rows' texts are text boxes in the pack's font, a block for each letter.
#include <gtest/gtest.h>

#include "lifted/menu/screen_j/routines.h"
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
  // The title, the footer, and the last row's window right of its widgets.
  EXPECT_EQ(shown.At(300, 32), kWindow);
  EXPECT_EQ(shown.At(300, 416), kWindow);
  EXPECT_EQ(shown.At(300, 340), kWindow);
  EXPECT_EQ(shown.At(600, 340), kClear);
  // The second row: "ROUTE" from 72 across and 92 down, a block of 10 in each cell of 12.
  for (const u32 x : {76u, 88u, 124u}) EXPECT_EQ(shown.At(x, 100), kText) << x;
  // Between the letters only their shadows fall; right of the last the window shows.
  for (const u32 x : {83u, 95u}) EXPECT_NE(shown.At(x, 100), kText) << x;
  EXPECT_EQ(shown.At(134, 100), kWindow);
  // Its labels: "WIN" at 448 and "L" at 240, 16 lines from 108 and 93 down.
  EXPECT_EQ(shown.At(452, 112), kLabel);
  EXPECT_EQ(shown.At(244, 97), kLabel);
  EXPECT_EQ(shown.At(230, 97), kWindow);
  // Its numbers "11" and "21" end before their anchors, 520 and 552, from 103 down; a one is a
  // narrow stroke.
  for (const u32 x : {502u, 514u, 534u, 546u}) EXPECT_EQ(shown.At(x, 110), kLabel) << x;
  for (const u32 x : {508u, 524u, 556u}) EXPECT_EQ(shown.At(x, 110), kWindow) << x;
  // The first row lies under the list's lit bar.
  EXPECT_NE(shown.At(300, 60), kWindow);
}

}  // namespace
}  // namespace lifted
