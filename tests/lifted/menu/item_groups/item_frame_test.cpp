// Screen Q's item page drawn by the software GS from its entry, after its loading phases: the
// base window, a row for each item of the group that the filter lets through with the item's name,
// the list's lit bar, the group's window with its title, the frame windows and the bottom band.
#include <gtest/gtest.h>

#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr i32 kGroup = 2;
constexpr i32 kTitleTexts = 20, kFixedTexts = 19;  // Sections of text table 3300.
// The frame's darker teals.
constexpr u32 kFrame = 0x026377, kFrameMiddle = 0x023B45;

using ScreenQItemFrame = MenuScreenFrame;

TEST_F(ScreenQItemFrame, TheGroupsItemsStandInTheirRowsBesideTheFrame) {
  SetUpMenus();
  menu_data::PlantTexts(MenuTexts3303 + 0, 10, kGroup, {"GUN", "AXE", "BOW", "SAW", "LAST"});
  menu_data::PlantTexts(MenuTexts3300 + 0, 20, kTitleTexts, {"", "", "SHOP"});
  menu_data::PlantTexts(MenuTexts3300 + 0, 10, kFixedTexts, {"", "", "OWN", "PRICE"});
  const Ptr<u8> tables[3] = {NewBytes(16 * 64).As<u8>(), NewBytes(16 * 64).As<u8>(),
                             NewBytes(16 * 64).As<u8>()};
  // Filter 1 lists the items present in either of the first two tables: items 0 to 4 of the
  // group. The sixth item is only in the third table, which filter 0 lists.
  for (i32 i = 0; i < 5; ++i) tables[i % 2][64 * kGroup + i] = 1;
  tables[2][64 * kGroup + 5] = 1;
  SharedScreenRecordPointer = New<PlayerDataRecord>();
  // The made-up data holds no stat records: no category compares its items.
  for (i32 k = 0; k < 14; ++k) CompareJumpTable[k] = 0x2672D0;
  const Picture shown = ShowScreen("screen_q_item.png", 80, [&] {
    LayoutWorkAreaSlot6B();
    ItemFlagTable1 = tables[0];
    ItemFlagTable2 = tables[1];
    ItemFlagTable0 = tables[2];
    MenuScreenQItemEntry(kGroup, 1);
  });
  ColoursOf(shown).Are({
      // The base window from 116 to 392 across, 24 to 40 down.
      {300, 32, kWindow},
      {388, 32, kWindow},
      {396, 32, kClear},
      // Five rows from 16 to 196 across, 28 apart from 52 down and 24 high, each name from 24
      // across and 5 down: the second row's "AXE" ends at 60, the fifth row's "LAST" at 72; no
      // sixth row.
      {28, 92, kLabel},
      {58, 92, kLabel},
      {62, 92, kWindow},
      {70, 176, kLabel},
      {74, 176, kWindow},
      {100, 200, kClear},
      // The list's bar lies over the first row.
      {100, 64, Not(kWindow)},
      {14, 50, Not(kClear)},
      // The group's window from 264 to 444 across and 52 to 76 down, "SHOP" from 272 across.
      {276, 64, kLabel},
      {322, 64, kWindow},
      {448, 64, kClear},
      // The frame from 288 to 552 across: its head to 108 down, its middle to 272, its foot to 376.
      {400, 96, kFrame},
      {400, 200, kFrameMiddle},
      {400, 300, kFrame},
      {556, 200, kClear},
      // The bottom band from 16 to 464 across and 392 to 424 down.
      {300, 400, kWindow},
      {470, 400, kClear},
  });
}

}  // namespace
}  // namespace lifted
