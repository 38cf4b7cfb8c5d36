// Screen T1's first page drawn by the software GS inside the modal submenu's frames: its images
// loaded from its file, the title and bottom bars through the menu chain, and the page's two item
// windows with their labels through path 3, the cursor's item glowing; circle then leaves.
#include <gtest/gtest.h>

#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr i32 kPageA = 1;
constexpr i32 kT1File = 1996;
constexpr u32 kSecondImageSet = 0x10420;
constexpr u64 kFirstLeave = 200;
// The glowing item's orange, and a label's grey over it.
constexpr u32 kGlow = 0xFF862D, kLabelOnGlow = 0xFFC8C8;

using ScreenT1Frame = MenuScreenFrame;

TEST_F(ScreenT1Frame, ItsItemsStandInTheirPlacesWithTheirLabels) {
  for (u64 frame = kFirstLeave; frame < kFirstLeave + 400; frame += 8)
    options.presses.push_back({.button = "circle", .from = frame, .to = frame + 1});
  SetUpMenus();
  SetUpSubmenuDrawing();
  MenuT1PageALabels[0] = NewString("FIRST");
  MenuT1PageALabels[1] = NewString("NEXT");
  MenuT1LabelAdvance = 1.0f;
  const Ptr<MenuPageEntry> page = MenuT1PageTable + kPageA;
  page->load = Fn<i32()>(MenuT1LoadStep.pc);
  page->init = Fn<i32()>(MenuT1PageAInit.pc);
  page->per_frame = Fn<void()>(MenuT1PageAWindows.pc);
  page->update = Fn<i32()>(MenuT1PageAUpdate.pc);
  page->draw = Fn<i32()>(MenuT1PageADraw.pc);
  page->ornaments = Fn<i32()>(MenuT1PageAOrnaments.pc);
  MenuT1LoadCounts[kPageA] = 1;
  // The screen's file: the submenus' page, and no second set of images.
  disc_files[kT1File] = [](Ptr<u8> to) {
    menu_data::WriteSubmenuImages(to);
    (to + kSecondImageSet).As<TextureImage>()->size = 0;
  };
  // The picture as the display shows it just before the first circle.
  Picture shown;
  Stub(SetupMenuViewMatrix, [&] {
    if (Frame() + 1 >= kFirstLeave && shown.pixels.empty()) shown = Screen();
    SetupMenuViewMatrix::Body();
  });
  StubPending();
  EnterMenus([&] {
    OpenModalSubmenuA();
    RunModalSubmenuA();
  });
  ASSERT_FALSE(shown.pixels.empty());
  shown.SavePng("screen_t1.png");
  ColoursOf(shown).Are({
      // The title bar from 164 to 464 across, the bottom bar from 408 down.
      {168, 32, kWindow},
      {460, 32, kWindow},
      {468, 32, kClear},
      {20, 416, kWindow},
      // The two items from 16 to 196 across, at 56 and 86 down and 24 high, their labels from 24
      // across and 5 down: the first, under the cursor, glows.
      {30, 68, kLabelOnGlow},
      {150, 68, kGlow},
      {30, 98, kCaption},
      {150, 98, kWindow},
      {200, 98, kClear},
      {100, 83, kClear},
      {100, 116, kClear},
      // The title window's edge from 256 across and 80 down.
      {260, 200, kWindow},
      {250, 200, kClear},
  });
  // Circle has closed the page, its title window and the bars.
  const Picture left = Screen();
  ColoursOf(left).Are({{150, 98, kClear}, {168, 32, kClear}});
}

}  // namespace
}  // namespace lifted
