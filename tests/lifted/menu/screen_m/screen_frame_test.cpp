// Screen M's frame drawn by the software GS, from the menus' entry to its leave: its windows stand
// in their places in their own colours, over the clear colour.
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

using ScreenMFrame = GsFixture;

TEST_F(ScreenMFrame, ItsWindowsStandInTheirPlacesInTheirColours) {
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
  // Labels, lists and the selector read the menus' text and font packs, which are not here.
  Stub(CreateMenuLabel, [](Ptr<MenuLabelParams>) { return Ptr<MenuLabelRecord>(); });
  Stub(CreateMenuSelector);
  Stub(CreateMenuTextBox);
  Stub(CloseMenuTextBox);
  Stub(CreateMenuList);
  Stub(CloseMenuList);
  Stub(PlaySoundEffect);
  for (i32 k = 0; k < 10; ++k) ScreenMBuildCaseTable[k] = kBuildCases[k];
  menu_frame::PlantTables();
  const Ptr<u8> work = NewBytes(0x2800).As<u8>();
  const Ptr<PlayerProfileRecord> profile = New<PlayerProfileRecord>();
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
}

}  // namespace
}  // namespace lifted
