// Screen M on the console: run from the menus' entry with the real vertical blank, DMA, pads and
// GS double buffer; the pad's circle leaves it, and the display shows what its frames drew.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lifted/kit/packet.h"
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
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

constexpr u32 kWork = 0x00C00000;
constexpr i32 kElementScreensMode = 8;
constexpr u32 kElementScreensBlock = 0x2001D0;
constexpr u32 kBuildCases[10] = {0x2461E0, 0x246200, 0x246220, 0x246278, 0x2462BC,
                                 0x24630C, 0x24635C, 0x246388, 0x2463B0, 0x2463B0};

using ScreenMOnTheConsole = GsFixture;

TEST_F(ScreenMOnTheConsole, CircleFromThePadLeavesTheScreenAndItsFramesAreShown) {
  MenuModeBlocks[kElementScreensMode - kFirstBlockMode] = kElementScreensBlock;
  PacketWriter(Ptr<void>(&MenuStartupChain)).Dma({DmaTagId::kEnd, 0});
  for (u64 frame = 20; frame < 900; frame += 8)
    options.presses.push_back({.button = "circle", .from = frame, .to = frame + 1});
  Stub(LoadMenuSoundData);
  Stub(LoadMusicSequence);
  Stub(ResetMenuState);
  Stub(LoadMenuPacks);
  Stub(PrepareMenuPlayerRecords);
  Stub(LoadMenuFile);
  // Without the menus' packs the widgets have nothing to draw with.
  Stub(CreateMenuWindow, [](Ptr<MenuWindowParams>) { return 0; });
  Stub(CreateMenuLabel, [](Ptr<MenuLabelParams>) { return Ptr<MenuLabelRecord>(); });
  Stub(CreateMenuSelector);
  Stub(CreateMenuTextBox);
  Stub(CloseMenuTextBox);
  Stub(CreateMenuList);
  Stub(CloseMenuList);
  Stub(PlaySoundEffect);
  for (i32 k = 0; k < 10; ++k) ScreenMBuildCaseTable[k] = kBuildCases[k];
  const Ptr<u8> work = NewBytes(0x2800).As<u8>();
  const Ptr<PlayerProfileRecord> profile = New<PlayerProfileRecord>();
  profile->link_choice = 2;
  i32 screen_frames = 0;
  Stub(Menu2DScreenLoopB, [&] {
    for (const i32 half : {0, 1}) {
      const Ptr<u8> clear = MenuDisplayBuffers->packets[half]->clear->colour;
      clear[0] = 0x10, clear[1] = static_cast<u8>(0x70 + half), clear[2] = 0x90;
    }
    MenuWorkAreaTable[kScreenMWorkArea] = work;
    const u64 start = Frame();
    ScreenMFrameLoop(profile, 5);
    screen_frames = static_cast<i32>(Frame() - start);
    return 0;
  });
  Stub(Menu2DScreenLoop);
  StubPending();
  Run([&] {
    Boot();
    ASSERT_EQ(PadSystemInit(0), 1);
    PadOpen(0, 0);
    EXPECT_EQ(MenuModeLoop(kElementScreensMode, Ptr<u8>(kWork)), 1);
  });
  // The widgets' creators are stubbed (the menus' packs are not here), so the display shows the
  // clear colour of the half that the screen's last flip showed.
  // Input opens on the 36th frame; the first circle after that starts the twenty-frame leave.
  EXPECT_GE(screen_frames, 36 + 20);
  EXPECT_LE(screen_frames, 36 + 8 + 20 + 8);
  EXPECT_EQ(work.As<ScreenMWork>()->ended, 1);
  EXPECT_EQ(profile->link_choice, 2);  // the cursor stood on the chosen item
  const Picture shown = Screen();
  ASSERT_FALSE(shown.pixels.empty());
  const u32 middle = shown.At(shown.width / 2, shown.height / 2);
  EXPECT_TRUE(middle == 0x107090u || middle == 0x107190u) << std::hex << middle;
}

}  // namespace
}  // namespace lifted
