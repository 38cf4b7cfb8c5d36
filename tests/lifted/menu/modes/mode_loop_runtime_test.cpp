// The menus' entry on the console: its set-up and the frames of the 2D element block, with the
// screens and the disc's data stubbed, through the real vertical blank, DMA and VIF1, pads and
// GS double buffer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/kit/packet.h"
#include "lifted/menu/element_screens/routines.h"
#include "lifted/menu/elements/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/render_fixture.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using testing::Contains;
using testing::Each;

constexpr u32 kWork = 0x00C00000;
constexpr i32 kElementScreensMode = 8;
constexpr u32 kElementScreensBlock = 0x2001D0;
constexpr i32 kWatchingSlot = 300;
constexpr i32 kScreenFrames = 30, kClosingFrames = 60;

using MenuModeLoopOnTheConsole = GsFixture;

TEST_F(MenuModeLoopOnTheConsole, AFrameIsDrawnAndShownAndAPressReachesTheSlots) {
  MenuModeBlocks[kElementScreensMode - kFirstBlockMode] = kElementScreensBlock;
  // The fixed chain: one END tag.
  PacketWriter(Ptr<void>(&MenuStartupChain)).Dma({DmaTagId::kEnd, 0});
  options.presses.push_back({.button = "cross", .from = 10, .to = 400});
  // What the disc and the screens would bring is not here.
  Stub(LoadMenuSoundData);
  Stub(LoadMusicSequence);
  Stub(ResetMenuState);
  Stub(LoadMenuPacks);
  Stub(PrepareMenuPlayerRecords);
  Stub(LoadMenuFile);
  // The first screen takes the buttons and runs menu frames, as a screen does.
  const auto& screens = Stub(Menu2DScreenLoopB, [] {
    // Each half clears to a colour of its own, so the picture shows which half was drawn.
    for (const i32 half : {0, 1}) {
      const Ptr<u8> clear = MenuDisplayBuffers->packets[half]->clear->colour;
      clear[0] = 0x20, clear[1] = static_cast<u8>(0x40 + half), clear[2] = 0x60;
    }
    MenuInputPhase = 2;
    for (i32 frame = 0; frame < kScreenFrames; ++frame) MenuFrame();
    return 0;
  });
  Stub(Menu2DScreenLoop);
  StubPending();
  std::vector<u32> pressed;
  const Fn<void(i32)> watch =
      NewRoutine<void(i32)>([&](i32) { pressed.push_back(MenuInputBlock[0]->pressed); });
  u64 frames = 0;
  Run([&] {
    Boot();
    ASSERT_EQ(PadSystemInit(0), 1);
    PadOpen(0, 0);
    MenuSlotTables->updates[kWatchingSlot] = watch;
    const u64 start = Frame();
    EXPECT_EQ(MenuModeLoop(kElementScreensMode, Ptr<u8>(kWork)), 1);
    frames = Frame() - start;
  });
  EXPECT_EQ(screens.size(), 1u);
  EXPECT_GE(frames, u64{kScreenFrames + kClosingFrames});
  // One update pass a frame: the screen's, where the press is seen, then the block's closing
  // frames, whose input is locked.
  ASSERT_EQ(pressed.size(), size_t{kScreenFrames + kClosingFrames});
  EXPECT_THAT(std::vector<u32>(pressed.begin(), pressed.begin() + kScreenFrames),
              Contains(kMenuCross));
  EXPECT_THAT(std::vector<u32>(pressed.begin() + kScreenFrames, pressed.end()), Each(0u));
  // The display shows a half that a frame cleared.
  const Picture shown = Screen();
  ASSERT_FALSE(shown.pixels.empty());
  const u32 middle = shown.At(shown.width / 2, shown.height / 2);
  EXPECT_TRUE(middle == 0x204060u || middle == 0x204160u) << std::hex << middle;
}

}  // namespace
}  // namespace lifted
