// The real GS renderer on the display's device, directly and behind the GPU command thread.

#include <gtest/gtest.h>

#include <random>

#include "gpu/display/displays.h"
#include "gpu/display/threaded_gs_renderer.h"
#include "support/display/screen.h"
#include "support/display/window_process.h"
#include "support/renderer/test_renderer.h"

namespace ps2gpu {
namespace {

// Draws one scene twice on the Vulkan display's device, once with the renderer called directly and
// once through the command thread, and demands the same pixels. DrawScene repeats exactly because
// its random numbers have fixed seeds. The threaded renderer's target is then presented, and the
// window is compared with the pixels read back earlier, one patch a pixel.
constexpr u32 kWidth = 384;
// 384 by 288 is 4:3, so the picture fills a window of that size without bars and each pixel falls
// on one of the screen's.
constexpr u32 kHeight = 288;

// Textured, blended and depth-tested sprites over several frames, with a trip through GS memory.
std::vector<u32> DrawScene(GsRenderer& renderer) {
  const test::Picture texels = test::Noise(16, 16, 1);
  DrawState state = test::StateFor(0, kWidth, kHeight);
  state.sprite = state.abe = state.zte = true;
  state.zbp = 0x100;
  state.ztst = DepthTest::kGreaterEqual;
  state.texture_key = 7;
  state.tex_width = state.tex_height = 16;
  renderer.UploadTexture(7, texels.pixels.data(), 16, 16);

  std::mt19937 random(2);
  for (int frame = 0; frame < 4; ++frame) {
    // Frames 1 and 3 are textured, 0 and 2 are not, so the state changes from frame to frame.
    state.textured = frame % 2;
    for (int i = 0; i < 400; ++i) {
      const float x = random() % kWidth;
      const float y = random() % kHeight;
      const auto vertices =
          test::Sprite{x, y, x + 20, y + 12, u32(random()), u32(random() % 999)}.Vertices();
      (renderer.*(i == 0 ? &GsRenderer::Draw : &GsRenderer::DrawSameState))(state, vertices.data(),
                                                                            6);
    }
    EXPECT_TRUE(renderer.TargetToMemory(0, state.fbw, 0, kWidth, kHeight, 0, 0));
    EXPECT_TRUE(renderer.DepthToMemory(0x100, kWidth, kHeight, state.fbw, 0x30, 0, 0, 0, 0));
    // The target is fetched back from the GS memory it was just written to, so an error on the way
    // there shows in the frames that follow.
    renderer.ReloadTarget(0, state.fbw, 0, kWidth, kHeight);
    renderer.EndFrame();
  }
  test::Picture picture;
  EXPECT_TRUE(renderer.ReadTarget(0, state.fbw, 0, picture.pixels, picture.width, picture.height));
  return picture.pixels;
}

TEST(RendererOnScreen, ThreadedAndDirectDrawingGiveTheSamePicture) {
  test::PrepareForWindows();
  const test::VulkanValidation validation;
  UseRealControllers(false);
  const auto display = CreateVulkanDisplay("test", kWidth, kHeight, nullptr);
  ASSERT_TRUE(display);
  const auto make_renderer = [&] { return CreateVulkanGsRenderer(*display->GetGpu(), nullptr); };

  // This renderer lives until the end of the statement, so it is gone before the threaded one is
  // made on the same device.
  const std::vector<u32> direct = DrawScene(*make_renderer());
  // Two blank pictures would also be equal. Fewer than 55,296 of the 110,592 pixels may have the
  // first one's colour.
  EXPECT_LT(std::ranges::count(direct, direct[0]), kWidth * kHeight / 2);
  // Declared after the display, so it is destroyed first, while the device it draws on still
  // exists.
  const auto threaded = CreateThreadedGsRenderer(make_renderer());
  ASSERT_EQ(DrawScene(*threaded), direct);

  test::Patches pixels;
  for (i32 i = 0; const u32 rgba : direct) {
    // Red and blue change places, since the renderer keeps red in the low byte and the screen's
    // colours have blue there: 0x112233 becomes 0x332211, on top of kBlack's bits.
    const u32 colour = test::kBlack | (rgba & 0xFF) << 16 | (rgba & 0xFF00) | (rgba >> 16 & 0xFF);
    // Pixels run row by row: number 385 is at column 1 of row 1.
    pixels.push_back({{i % i32{kWidth}, i / i32{kWidth}, 1, 1}, colour});
    ++i;
  }
  const auto frame = [&] {
    VkImage image = nullptr;
    u32 layout, width, height;
    ASSERT_TRUE(threaded->DisplayTarget(0, kWidth / 64, 0, image, layout, width, height));
    // A target time of 1 ns is long past, so there is nothing to wait for.
    EXPECT_TRUE(display->PollEvents() &&
                display->PresentImagePaced(image, layout, width, height, 1));
  };
  EXPECT_TRUE(test::Shows("scene", frame, Size::Of(kWidth, kHeight), pixels));
}

}  // namespace
}  // namespace ps2gpu
