// Screen M's frame drawn by the software GS, from the menus' entry to its leave: its windows stand
// in their places in their own colours, over the clear colour, and its labels over them. On the
// flat sheet a letter is a block of its cell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lifted/kit/packet.h"
#include "lifted/menu/element_screens/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/menu_frame.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/screen_m/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/render_fixture.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr u32 kWork = 0x00C00000;
constexpr i32 kElementScreensMode = 8;
constexpr u32 kElementScreensBlock = 0x2001D0;
constexpr u32 kBuildCases[10] = {0x2461E0, 0x246200, 0x246220, 0x246278, 0x2462BC,
                                 0x24630C, 0x24635C, 0x246388, 0x2463B0, 0x2463B0};

// The screen's two window colours, and the clear colour of the menus' chain.
constexpr u32 kBlue = 0x057D96, kDark = 0x026377, kClear = 0x000000;
// A label's grey: its shadow one pixel down and right takes the grey from what lies under it, and
// the label itself adds the grey back, so inside a letter over a darker window the grey stands
// alone; over the lit orange the red stays.
constexpr u32 kLabel = 0xD2D2D2, kLabelOnLit = 0xF0D2D2;

using ScreenMFrame = GsFixture;

TEST_F(ScreenMFrame, ItsWindowsAndLabelsStandInTheirPlacesInTheirColours) {
  MenuModeBlocks[kElementScreensMode - kFirstBlockMode] = kElementScreensBlock;
  PacketWriter(Ptr<void>(&MenuStartupChain)).Dma({DmaTagId::kEnd, 0});
  for (u64 frame = 200; frame < 900; frame += 8)
    options.presses.push_back({.button = "circle", .from = frame, .to = frame + 1});
  Stub(LoadMenuSoundData);
  Stub(LoadMusicSequence);
  Stub(ResetMenuState);
  Stub(LoadMenuPacks);
  Stub(PrepareMenuPlayerRecords);
  Stub(LoadMenuFile);
  // Lists, text boxes and the selector read the menus' text packs, which are not here.
  Stub(CreateMenuSelector);
  Stub(CreateMenuTextBox);
  Stub(CloseMenuTextBox);
  Stub(CreateMenuList);
  Stub(CloseMenuList);
  Stub(PlaySoundEffect);
  for (i32 k = 0; k < 10; ++k) ScreenMBuildCaseTable[k] = kBuildCases[k];
  menu_frame::PlantTables();
  for (i32 k = 0; k < 5; ++k) PlantString(ScreenMRowCaptions[k].As<char>(), "ROW");
  PlantString(ScreenMFirstOptionOn.As<char>(), "ON");
  PlantString(ScreenMOptionOn.As<char>(), "ON");
  PlantString(ScreenMFirstOptionOff.As<char>(), "OFF");
  PlantFloats(&ScreenMSecondRowX,
              {245.0, 245.0, 245.0});  // and the third row's and the short text's
  const Ptr<u8> work = NewBytes(0x2800).As<u8>();
  const Ptr<PlayerProfileRecord> profile = New<PlayerProfileRecord>();
  PlantString(profile->link_short_text.As<char>(), "AB");
  Stub(Menu2DScreenLoopB, [&] {
    MenuWorkAreaTable[kScreenMWorkArea] = work;
    ScreenMFrameLoop(profile, 5);
    return 0;
  });
  Stub(Menu2DScreenLoop);
  StubPending();
  const Ptr<void> room = NewBytes(menu_frame::SheetRoom());
  Run([&] {
    Boot();
    menu_frame::UploadSheet(room);
    ASSERT_EQ(PadSystemInit(0), 1);
    PadOpen(0, 0);
    EXPECT_EQ(MenuModeLoop(kElementScreensMode, Ptr<u8>(kWork)), 1);
  });
  const Picture shown = Screen();
  shown.SavePng(testing::TempDir() + "screen_m.png");
  // The title bar from 168 to 464 across and 24 to 40 down, and the help bar along the foot.
  EXPECT_EQ(shown.At(300, 32), kBlue);
  EXPECT_EQ(shown.At(160, 32), kClear);
  EXPECT_EQ(shown.At(470, 32), kClear);
  EXPECT_EQ(shown.At(300, 400), kBlue);
  // The dark panel right of the first column, and the empty middle of the screen.
  EXPECT_EQ(shown.At(400, 64), kDark);
  EXPECT_EQ(shown.At(300, 300), kClear);
  // "ROW" on the second row of the first column: three cells of 12 from 24 across, 16 lines from
  // 93 down; the window shows right of it.
  EXPECT_EQ(shown.At(30, 100), kLabel);
  EXPECT_EQ(shown.At(58, 100), kLabel);
  EXPECT_EQ(shown.At(64, 100), kBlue);
  // The first option row: "ON" from 245 across on its lit window, "OFF" from 334 on its dark one.
  EXPECT_EQ(shown.At(250, 100), kLabelOnLit);
  EXPECT_EQ(shown.At(340, 100), kLabel);
  EXPECT_EQ(shown.At(380, 100), kDark);
}

}  // namespace
}  // namespace lifted
