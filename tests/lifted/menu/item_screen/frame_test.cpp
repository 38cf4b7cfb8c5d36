// Screen N drawn by the software GS from its entry: the first item's list file loaded, the items'
// windows with their names under the list's bars, the title and the capacity's cells, each in its
// place. The item's 3D view needs the model packs, which are not made here.
#include <gtest/gtest.h>

#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr i32 kItemGroup = 14, kItemsPerGroup = 64, kListFiles = 500;
constexpr i32 kTextRecordBytes = 144;

// An item's list file: a text record alone, its name first.
void PutListFile(Ptr<u8> to) {
  const Ptr<DialogBufferEntry> file = to.As<DialogBufferEntry>();
  file->kinds[0] = 3;
  file->kinds[1] = -1;
  file->offsets[0] = 0x60;
  const Ptr<char> record = file.As<char>(0x60);
  for (i32 i = 0; i < kTextRecordBytes; ++i) record[i] = ' ';
  for (i32 i = 0; i < 4; ++i) record[i] = "ITEM"[i];
}

using ScreenNFrame = MenuScreenFrame;

TEST_F(ScreenNFrame, ItsItemsStandInTheirWindowsWithTheirNames) {
  SetUpMenus();
  menu_data::PlantTexts(MenuTexts3300 + 0, 10, 18, {"TITLE", "CAP"});
  menu_data::PlantTexts(MenuTexts3303 + 0, 10, 13, {"AXE", "BOW", "CUT"});
  for (i32 item = 0; item < 3; ++item) disc_files[kListFiles + item] = PutListFile;
  // The 3D view of the item reads the model packs.
  Stub(CreateMenuModelView);
  const Picture shown = ShowScreen("screen_n.png", 80, [&] {
    FileNumberBases[kItemGroup] = kListFiles;
    for (i32 item = 0; item < 3; ++item)
      ItemFlagTable1.Load()[kItemGroup * kItemsPerGroup + item] = 1;
    SharedScreenRecordPointer.Load()->item_capacity = 3;
    LayoutWorkAreaSlot4(0);
    ScreenNEnter(0);
  });
  ColoursOf(shown).Are({
      {300, 32, kWindow},
      {300, 416, kWindow},
      // The three items' windows 28 apart from 52 down: the second's "BOW" from 24 across and 85
      // down, the window right of it; nothing under the third; the first lies under the lit bar.
      {28, 92, kLabel},
      {52, 92, kLabel},
      {100, 92, kWindow},
      {100, 120, kWindow},
      {100, 140, kClear},
      {100, 64, Not(kWindow)},
      // "TITLE" from 284 across and 57 down in its window.
      {288, 64, kLabel},
      {334, 64, kLabel},
      {400, 64, kWindow},
  });
}

}  // namespace
}  // namespace lifted
