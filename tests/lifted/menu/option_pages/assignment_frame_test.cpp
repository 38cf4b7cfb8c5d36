// The assignment page drawn by the software GS inside the submenu's own frames: the title and
// bottom bars through the menu chain, and the page's rows through path 3, each label with its
// entry, two rows that hold the same entry in the clash colour.
#include <gtest/gtest.h>

#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr i32 kAssignmentPage = 1;
constexpr i32 kFramesShown = 90;
// The clash colour over the windows' teal, each channel the brighter of the two.
constexpr u32 kClash = 0xF07D96;

using AssignmentPageFrame = MenuScreenFrame;

TEST_F(AssignmentPageFrame, ItsRowsStandInTheirPlacesAndTwoEqualRowsShowTheClash) {
  SetUpMenus();
  SetUpSubmenuDrawing();
  for (i32 k = 0; k < 16; ++k) AssignmentHeadings[k] = NewString(k == 15 ? "RESET" : "KEY");
  const Ptr<Ptr<char>> names = AssignmentEntryNames;
  for (i32 k = 0; k < 16; ++k) names[k] = NewString("ACT");
  PlantFloats(AssignmentTextDepths, {1, 1, 1, 1, 1});
  AssignmentPulseRise = 8.0f;
  AssignmentPulseFall = 8.0f;
  SetSubmenuPage(
      kAssignmentPage,
      {AssignmentScreenSetUp.pc, AssignmentScreenCreateTopBottomWindows.pc,
       AssignmentScreenUpdate.pc, AssignmentScreenDraw.pc, AssignmentScreenDrawOverlay.pc});
  // The main page, which opens this one, has put the submenus' page up and leaves the cursor on
  // the first row; the picture is taken as the display shows it after the page has stood a while.
  const Picture shown = RunSubmenu(
      "assignment_page.png", kFramesShown,
      [] {
        SubmenuProfile = PlayerProfiles[0];
        ResetAssignmentTable(&SubmenuProfile.Load()->options);
        // The second row holds the first row's entry.
        SubmenuProfile.Load()->options->button_actions[1] =
            SubmenuProfile.Load()->options->button_actions[0].Load();
      },
      [](i32 frame) {
        if (frame == 2) SubmenuPagePointer.Load().As<SubmenuScreenBlock>()->cursor_row = 1;
      });
  ASSERT_FALSE(shown.pixels.empty());
  ColoursOf(shown).Are({
      // The title bar from 164 to 464 across, the bottom bar from 408 down.
      {168, 32, kWindow},
      {460, 32, kWindow},
      {468, 32, kClear},
      {20, 416, kWindow},
      // Twelve lines from 56 down, 28 apart and 24 high: the label from 16 to 64 across, the entry
      // from 68 to 248 with its name from 76 across and 5 down. The first two rows clash.
      {80, 68, kClash},
      {80, 96, kClash},
      {80, 124, kCaption},
      {200, 124, kWindow},
      {244, 124, kWindow},
      {252, 124, kClear},
      {40, 124, kCaption},
      {18, 124, kWindow},
      {66, 124, kClear},
      {100, 82, kClear},
      {80, 376, kCaption},
      {100, 396, kClear},
      // The cursor's row glows in its own colour.
      {18, 68, Not(kWindow)},
      {18, 68, Not(kClear)},
  });
}

}  // namespace
}  // namespace lifted
