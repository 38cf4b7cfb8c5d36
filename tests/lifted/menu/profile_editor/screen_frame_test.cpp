// Screen M's frame drawn by the software GS, from the menus' entry to its leave: its windows stand
// in their places in their own colours, over the clear colour, and its labels, selector, list bar
// and help text over them. On the flat sheet a letter is a block of its cell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lifted/kit/packet.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr u32 kBuildCases[10] = {0x2461E0, 0x246200, 0x246220, 0x246278, 0x2462BC,
                                 0x24630C, 0x24635C, 0x246388, 0x2463B0, 0x2463B0};

// The screen's dark windows, beside those in the windows' teal.
constexpr u32 kDark = 0x026377;
// A label over the lit orange: the label's shadow one pixel down and right takes the grey from
// what lies under it and the label adds it back, so the orange's red stays.
constexpr u32 kLabelOnLit = 0xF0D2D2;

using ScreenMFrame = MenuScreenFrame;

TEST_F(ScreenMFrame, ItsWindowsAndLabelsStandInTheirPlacesInTheirColours) {
  for (u64 frame = 200; frame < 900; frame += 8)
    options.presses.push_back({.button = "circle", .from = frame, .to = frame + 1});
  SetUpMenus();
  for (i32 k = 0; k < 10; ++k) ScreenMBuildCaseTable[k] = kBuildCases[k];
  for (i32 k = 0; k < 5; ++k) PlantString(ScreenMRowCaptions[k].As<char>(), "ROW");
  PlantString(ScreenMFirstOptionOn.As<char>(), "ON");
  PlantString(ScreenMOptionOn.As<char>(), "ON");
  PlantString(ScreenMFirstOptionOff.As<char>(), "OFF");
  menu_data::PlantTexts(MenuTexts3302 + 0, 10, 20, {"HELP", "H1", "H2", "H3", "H4"});
  for (i32 k = 0; k < 3; ++k) PlantString(ScreenMItemTexts[k].As<char>(), "ITEM");
  PlantFloats(&ScreenMSecondRowX,
              {245.0, 245.0, 245.0});  // and the third row's and the short text's
  const Ptr<u8> work = NewBytes(0x2800).As<u8>();
  const Ptr<PlayerProfileRecord> profile = New<PlayerProfileRecord>();
  PlantString(profile->link_short_text.As<char>(), "AB");
  // The picture as the display shows it just before the first press, where the loop sets its view
  // up; by the end of the run the leave has closed the windows.
  Picture shown;
  Stub(SetupMenuViewMatrix, [&] {
    if (Frame() >= 199 && shown.pixels.empty()) shown = Screen();
    SetupMenuViewMatrix::Body();
  });
  StubPending();
  EnterMenus([&] {
    // Screen K, which opens M, has laid out the selector's work.
    LayoutWorkAreaSlot15();
    MenuWorkAreaTable[kScreenMWorkArea] = work;
    ScreenMFrameLoop(profile, 5);
  });
  ASSERT_FALSE(shown.pixels.empty());
  shown.SavePng("screen_m.png");
  EXPECT_EQ(Screen().At(300, 32), kClear);
  ColoursOf(shown).Are({
      // The title bar from 168 to 464 across and 24 to 40 down, and the help bar along the foot.
      {300, 32, kWindow},
      {160, 32, kClear},
      {470, 32, kClear},
      {300, 400, kWindow},
      // The dark panel right of the first column, and the empty middle of the screen.
      {400, 64, kDark},
      {300, 300, kClear},
      // "ROW" on the second row of the first column: three cells of 12 from 24 across, 16 lines
      // from 93 down; the window shows right of it.
      {30, 100, kLabel},
      {58, 100, kLabel},
      {64, 100, kWindow},
      // The first option row: "ON" from 245 across on its lit window, "OFF" from 334 on its dark
      // one.
      {250, 100, kLabelOnLit},
      {340, 100, kLabel},
      {380, 100, kDark},
      // The selector's item "ITEM" from 235 across and 237 down on the fifth option row's window.
      {240, 244, kLabel},
      {280, 244, kDark},
      // The first row's help text "HELP" in the help bar, from 24 across and 390 down, in the
      // pack's font: a block of ten in each cell of twelve.
      {26, 400, kText},
      {40, 400, kText},
      {64, 400, kText},
      {35, 400, Not(kText)},
      {80, 400, kWindow},
  });
}

}  // namespace
}  // namespace lifted
