// Screen I's first loading frame drawn by the software GS: the frame cleared to black and the
// loading band across its foot, tinted by the menu's colour.
#include "lifted/hud/message_box/records.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/primitives/routines.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

class ScreenILoadingFrame : public RuntimeTest {};

TEST_F(ScreenILoadingFrame, TheFirstVisitsLoadingFrameShowsTheBandOverABlackFrame) {
  const Ptr<MenuScreenIWork> work = New<MenuScreenIWork>();
  const auto& steps = Stub(LoadCatalogueStep);
  Picture frame;
  Run([&] {
    // The 2D packets are built in the scratchpad, as the start-up leaves them.
    Packet2dBuffers[0] = Ptr<void>(0x70002000), Packet2dBuffers[1] = Ptr<void>(0x70003000);
    path3::Boot();
    path3::Clear2dFrame(NewBytes(512), 0x60, 0x60, 0x60);
    MenuScreenIWorkPointer = work;
    MenuScreenStates->unk09[4] = 1;
    MenuScreenStep = 0;
    // A band of palette entry 1, full white; the strip and the caption of entry 0, black.
    const Ptr<LoadingScreenFile> images = &LoadingScreenImages;
    for (i32 i = 0; i < 256 * 128; ++i) images->band_image[i] = 1;
    images->band_palette[1] = 0x80FFFFFFu;
    MenuScreenITask(0);
  });
  frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "screen_i_loading.png");
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(work->frame_counter, 0);
  EXPECT_EQ(frame.At(100, 40), 0x000000u);  // Cleared, where nothing is drawn.
  EXPECT_EQ(frame.At(10, 100), 0x000000u);
  // The band, lines 188 to 203 across the frame: white modulated by the menu's colour
  // (62, 135, 155), added to black at full strength.
  for (const u32 x : {0u, 319u, 320u, 639u}) {
    EXPECT_EQ(frame.At(x, 188), 0x7BFFFFu) << x;
    EXPECT_EQ(frame.At(x, 203), 0x7BFFFFu) << x;
    EXPECT_EQ(frame.At(x, 187), 0x000000u) << x;  // The strip's palette entry 0 is black.
    EXPECT_EQ(frame.At(x, 204), 0x000000u) << x;
  }
}

}  // namespace
}  // namespace lifted
