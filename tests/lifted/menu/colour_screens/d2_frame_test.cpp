// Screen D2's hub drawn by the software GS from its entry: the machine's fourteen part files loaded
// step by step (every slot empty, so each is the empty-slot file), then the title, the ten rows'
// windows with their names, the list's bars, the bottom bar and the corner sprite.
#include <gtest/gtest.h>

#include <string_view>

#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/records/menu.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr i32 kMachines = 3, kPartSlots = 14;
constexpr u8 kListEnd = 0xFF;
// The list's lit bar and its frame, 80 frames after the entry, at that frame of their pulse.
constexpr u32 kLitBar = 0xFFFA7F, kLitFrame = 0xDF8C70;

void PlantRowText(i32 row, std::string_view text) {
  const Ptr<char> at = ScreenD2RowTexts[row];
  for (u32 i = 0; i < text.size(); ++i) at[i] = text[i];
  at[text.size()] = '\0';
}

using ScreenD2Frame = MenuScreenFrame;

TEST_F(ScreenD2Frame, ItsRowsListAndCornerSpriteStandInTheirPlaces) {
  SetUpMenus();
  for (i32 row = 0; row < 10; ++row) PlantRowText(row, row == 9 ? "LAST" : "ROW");
  CornerSpriteRects[0]->u1 = 64;
  CornerSpriteRects[0]->bottom = 16;
  // The empty slot's file: a section list that ends at once.
  disc_files[kNoItemFile] = [](Ptr<u8> to) { to[6] = kListEnd; };
  MenuPackInAtOnce();
  const Picture shown = ShowScreen("screen_d2.png", 80, [&] {
    ItemFlagTable1 = New<u8>(16 * 64);
    ItemFlagTable2 = New<u8>(16 * 64);
    for (i32 r = 0; r < kMachines; ++r) {
      for (i32 g = 0; g <= kPartSlots; ++g)
        SharedScreenRecordPointer.Load()->class_file_rows[r][g] = -1;
    }
    LayoutWorkAreaSlot1();
    MenuScreenD2Entry(0);
  });
  ColoursOf(shown).Are({
      // The title from 164 to 320 across, 24 to 40 down; the corner sprite left of it, 16 to 80.
      {168, 32, kWindow},
      {316, 32, kWindow},
      {324, 32, kClear},
      {20, 32, kWindow},
      {76, 32, kWindow},
      {84, 32, kClear},
      // The second row from 88 to 112 down: "ROW" from 24 across and 93 down, the window right of
      // it; the gap before the third row.
      CaptionedRow(100, "ROW"),
      {192, 100, kWindow},
      {200, 100, kClear},
      {100, 116, kClear},
      // The tenth, "LAST", from 344 down; then the bottom bar from 408 to 424, 16 to 624 across.
      CaptionedRow(356, "LAST"),
      {100, 380, kClear},
      {20, 416, kWindow},
      {620, 416, kWindow},
      // The list's lit bar over the first row, on the cursor's row.
      {100, 68, kLitBar},
      {14, 68, kLitFrame},
  });
}

}  // namespace
}  // namespace lifted
