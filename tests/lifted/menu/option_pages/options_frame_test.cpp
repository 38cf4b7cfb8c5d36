// The options page drawn by the software GS inside the submenu's own frames: the title bar, each
// item's window with its title, the two levels' sliders, the on/off options' choice windows with
// the chosen one lit, and the description window along the bottom.
#include <gtest/gtest.h>

#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"
#include "options_cases.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr i32 kOptionsPage = 1;
constexpr i32 kFramesShown = 90;
// The controls' darker teal, the lit colour of the item under the cursor and of each toggle's
// chosen choice, and a caption over it, each channel the brighter of the two.
constexpr u32 kControl = 0x026377, kLit = 0xFF862D, kLitText = 0xFFC8C8;

using OptionsPageFrame = MenuScreenFrame;

TEST_F(OptionsPageFrame, ItsItemsStandInAColumnWithTheirControlsAndTheChosenChoicesLit) {
  SetUpMenus();
  SetUpSubmenuDrawing();
  PlantOptionsCases();
  // The first entry mode's items: the two levels, on/off options 2 and 3, the leave item. Their
  // descriptions are two-byte texts, whose font the made-up data lacks: they are left empty.
  const char* const titles[] = {"SOUND", "MUSIC", "", "SHOW", "SHAKE", "EXIT"};
  for (i32 k = 7; k <= 12; ++k) {
    MainMenuLabels[k]->text = NewString(titles[k - 7]);
    MainMenuLabels[k]->choices[0] = NewString("ON");
    MainMenuLabels[k]->choices[1] = NewString("OFF");
    OptionDescriptions[k] = NewString("").As<u8>();
  }
  PlantFloats(OptionsTextDepths, {1, 1, 1, 1, 1, 1});
  SubmenuMessageColours[0]->r = menu_data::kSubmenuCaptionGrey;
  SubmenuMessageColours[0]->g = menu_data::kSubmenuCaptionGrey;
  SubmenuMessageColours[0]->b = menu_data::kSubmenuCaptionGrey;
  Stub(SoundDriverCall);
  SetSubmenuPage(kOptionsPage,
                 {OptionsScreenSetUp.pc, OptionsScreenCreateTitleWindow.pc, OptionsScreenUpdate.pc,
                  OptionsScreenDraw.pc, OptionsScreenDrawCorners.pc});
  const Picture shown = RunSubmenu(
      "options_page.png", kFramesShown,
      [] {
        SubmenuProfile = PlayerProfiles[0];
        const Ptr<PlayerOptions> options = &SubmenuProfile.Load()->options;
        options->volume = 64;
        options->music_volume = 127;
        options->show_messages = 0;  // On/off option 2 off: its right choice is lit.
        options->vibration = 1;      // On/off option 3 on: its left choice is lit.
      },
      [](i32 frame) {
        // The main page, which opens this one, leaves the cursor on the first item.
        if (frame != 2) return;
        const Ptr<SubmenuScreenBlock> block = SubmenuPagePointer.Load().As<SubmenuScreenBlock>();
        block->unk4320 = 0;
        block->unk4322 = 1;
      });
  ASSERT_FALSE(shown.pixels.empty());
  ColoursOf(shown).Are({
      // The title bar from 164 to 464 across, 24 to 40 down.
      {168, 32, kWindow},
      {460, 32, kWindow},
      {468, 32, kClear},
      // Five item windows from 16 to 196 across, 32 apart from 56 down and 24 high, each title 8
      // right of and 5 below the corner; the first item, under the cursor, is lit.
      {100, 68, kLit},
      {30, 68, kLitText},
      {100, 100, kWindow},
      {30, 100, kCaption},
      {200, 100, kClear},
      {100, 196, kWindow},
      {100, 220, kClear},
      // The sliders from 204 to 412 across; the gauge in the inner box from 220 on runs as far as
      // its level: 64 ends short of 290, 127 goes on to the box's right end near 348.
      {210, 68, kControl},
      {280, 68, Not(kControl)},
      {290, 68, kControl},
      {344, 100, Not(kControl)},
      {352, 100, kControl},
      // The toggles: left choice from 204 to 306, right from 310 to 412. Option 2 is off and lights
      // its right choice, option 3 is on and lights its left one; "ON" is centred on the left
      // choice.
      {215, 132, kControl},
      {255, 132, kCaption},
      {308, 132, kClear},
      {320, 132, kLit},
      {215, 164, kLit},
      {255, 164, kLitText},
      {320, 164, kControl},
      // The leave item has no control.
      {300, 196, kClear},
      // The description window from 16 to 624 across and 396 to 428 down, above and below the
      // bottom bar.
      {620, 398, kWindow},
      {20, 426, kWindow},
      {630, 398, kClear},
  });
}

}  // namespace
}  // namespace lifted
