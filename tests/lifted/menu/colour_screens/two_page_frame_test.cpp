// The two-page colour screen drawn by the software GS from its set-up: page A's header, its six
// rows with their names, the list's bars and the bottom bar; after a confirm on the first row,
// page B's windows, its panel and slot boxes, the selector and the components' names.
#include <gtest/gtest.h>

#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/records/menu.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr u64 kConfirm = 0x20000000;
constexpr u32 kPartNames[5] = {0x1EFB88, 0x1EFBA0, 0x1EFBB8, 0x1EFBD0, 0x1EFBE8};
// Page B's deep teal and dark windows.
constexpr u32 kDeepTeal = 0x026377, kDark = 0x023B45;

class TwoPageFrame : public MenuScreenFrame {
 protected:
  // The screen's texts, its work area and the input that `presses` gives from frame to frame
  // (none after its end).
  void SetUpScreen(std::vector<u64> presses) {
    SetUpMenus();
    PlantFloats(GarageTopWindowLeft, {164.0});
    for (i32 k = 0; k < 5; ++k) PartNameCases[k] = kPartNames[k];
    menu_data::PlantTexts(MenuTexts3300 + 0, 10, 3,
                          {"BODY", "ROW", "ROW", "ROW", "ROW", "LAST", "S", "S", "S", "S", "S",
                           "RED", "GREEN", "BLUE"});
    Stub(MenuReadInput, [this, presses = std::move(presses)] {
      MenuInputBlock[0]->all = frame_ < presses.size() ? presses[frame_] : 0;
      ++frame_;
    });
  }

  // The display `frames` frames after the screen's set-up, saved as `png`.
  Picture Enter(const std::string& png, i32 frames) {
    return ShowScreen(png, frames, [&] {
      LayoutWorkAreaSlot6(0);
      frame_ = 0;
      SetUpTwoPageScreen(0);
    });
  }

 private:
  size_t frame_ = 0;
};

TEST_F(TwoPageFrame, PageAShowsItsRowsWithTheirNames) {
  SetUpScreen({});
  const Picture shown = Enter("two_page_a.png", 60);
  ColoursOf(shown).Are({
      // The header from 164 to 464 across, 24 to 40 down.
      {168, 32, kWindow},
      {460, 32, kWindow},
      {468, 32, kClear},
      // The second row from 88 to 112 down, "ROW" from 24 across and 93 down, the window right of
      // it; the sixth, "LAST", from 216 down; nothing below it until the bottom bar at 408.
      CaptionedRow(100, "ROW"),
      {200, 100, kClear},
      CaptionedRow(228, "LAST"),
      {100, 260, kClear},
      {20, 416, kWindow},
      {620, 416, kWindow},
      // The list's lit bar over the first row.
      {100, 68, Not(kWindow)},
      {100, 68, Not(kClear)},
  });
}

TEST_F(TwoPageFrame, AConfirmOnTheFirstRowBringsPageB) {
  std::vector<u64> presses(40, 0);
  presses.push_back(kConfirm);
  SetUpScreen(presses);
  const Picture shown = Enter("two_page_b.png", 140);
  ColoursOf(shown).Are({
      // Page A's header gone, page B's from 164 to 380 across.
      {168, 32, kWindow},
      {376, 32, kWindow},
      {420, 32, kClear},
      // The part's name "BODY" from 24 across and 62 down in the deep teal bar from 16 to 280;
      // under it the dark window to 252 down, where page A's row names are gone.
      {28, 70, kLabel},
      {40, 70, kLabel},
      {52, 70, kLabel},
      {64, 70, kLabel},
      {200, 68, kDeepTeal},
      {284, 68, kClear},
      {30, 100, kDark},
      {200, 200, kDark},
      // The components' names from 46 across: "RED" at 300, "GREEN" at 316, "BLUE" at 332 down, on
      // the panel; the five slot boxes from 352 to 392 down, 52 wide and 56 apart from 40 across.
      {50, 304, kLabel},
      {100, 320, kLabel},
      {100, 304, kDeepTeal},
      {100, 372, kDeepTeal},
      {156, 372, kDeepTeal},
      {212, 372, kDeepTeal},
      {268, 372, kDeepTeal},
      {150, 372, kClear},
      {320, 372, kClear},
      {620, 416, kWindow},
  });
}

}  // namespace
}  // namespace lifted
