// What every display must show, in a real window.

#include "gpu/display/displays.h"

#include <gtest/gtest.h>

#include "support/display/screen.h"
#include "support/display/window_process.h"
#include "support/vulkan/validated_gpu.h"

namespace ps2gpu {
namespace {

using test::Shows;
using test::TestCardAt;

// Runs the same checks on each kind of display the platform has, in a window of 800 by 450. A Kind
// pairs a name with a creating function, and all of these must share CreateSdlDisplay's signature.
// DisplayTest opens the display, the tests change its size, aspect or overlay, and Shows gets a
// function that presents a frame together with the client size and coloured patches the window
// must then have.
struct Kind {
  const char* name;
  decltype(&CreateSdlDisplay) create;
};

const Kind kKinds[] = {
    {"Vulkan", CreateVulkanDisplay},
    {"Sdl", CreateSdlDisplay},
#ifdef _WIN32
    {"D3D11", CreateD3D11Display},
#endif
};

class DisplayTest : public testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    test::PrepareForWindows();
    UseRealControllers(false);
    std::string error;
    display_ = GetParam().create("test", 800, 450, &error);
    ASSERT_TRUE(display_) << error;
  }

  const Picture card_ = test::TestCard();
  const std::function<void()> show_card_ = [this] {
    EXPECT_TRUE(display_->PollEvents());
    EXPECT_TRUE(display_->PresentPicture(card_.pixels.data(), 320, 240));
  };
  // Declared before display_ and so destroyed after it, which keeps validation in place while the
  // display tears down its Vulkan objects.
  test::VulkanValidation validation_;
  std::unique_ptr<Display> display_;
};

TEST_P(DisplayTest, KeepsThePictureBetweenItsBarsAtEverySize) {
  EXPECT_TRUE(Shows("opened", show_card_, {800, 450}, TestCardAt({100, 0, 600, 450})));

  display_->PlaceWindow(200, 100, 500, 600, false);
  // The 4:3 picture is now bound by the width: 500 columns give 375 rows, and (600 - 375) / 2
  // rounds down to 112.
  EXPECT_TRUE(Shows("resized", show_card_, {500, 600}, TestCardAt({0, 112, 500, 375})));

  display_->ApplyFullscreen(true);
  // The expected size is the whole screen's, so this needs a screen of 1920 by 1080.
  EXPECT_TRUE(Shows("fullscreen", show_card_, {1920, 1080}, TestCardAt({240, 0, 1440, 1080})));
  EXPECT_TRUE(display_->IsFullscreen());

  display_->ApplyFullscreen(false);
  display_->SetAspect(0);
  display_->SetVsync(true);
  display_->SetHdr({.on = true});  // No screen here has it.
  // Leaving fullscreen must bring back the earlier 500 by 600, and the aspect of 0 stretches the
  // picture over all of it.
  EXPECT_TRUE(Shows("filled", show_card_, {500, 600}, TestCardAt({0, 0, 500, 600})));
  EXPECT_FALSE(display_->HdrActive() || display_->HdrAvailable());
}

TEST_P(DisplayTest, DrawsTheOverlayAndTakesItAway) {
  const auto with = [](test::Patch patch) {
    test::Patches patches = TestCardAt({100, 0, 600, 450});
    patches.push_back(patch);
    return patches;
  };
  display_->SetOverlayImage(std::vector<u32>(200 * 40, 0xFFFFD23C), 200, 40);
  EXPECT_TRUE(Shows("corner", show_card_, {800, 450}, with({{16, 16, 200, 40}, 0xFFFFD23C})));

  // The overlay is 50 rows taller than the window and is cut at its lower edge. Without a margin
  // it starts at 800 - 90 = 710.
  display_->SetOverlayImage(std::vector<u32>(90 * 500, 0xFF102030), 90, 500);
  display_->SetOverlayAtEdge(true);
  display_->SetOverlayRightAligned(true);
  EXPECT_TRUE(Shows("edge", show_card_, {800, 450}, with({{710, 0, 90, 450}, 0xFF102030})));

  // Empty pixels remove the overlay, although the size passed with them is not zero.
  display_->SetOverlayImage({}, 90, 500);
  EXPECT_TRUE(Shows("gone", show_card_, {800, 450}, with({})));
}

TEST_P(DisplayTest, ShowsAMovieFrameInLimitedRange) {
  // BT.601's colour-bar yellow at 75%, in a frame of odd size with padded rows.
  const std::vector<u8> y(64 * 33, 162), cb(40 * 17, 44), cr(40 * 17, 142);
  const auto show = [&] {
    display_->PollEvents();
    EXPECT_TRUE(display_->PresentVideo(y.data(), 64, cb.data(), cr.data(), 40, 49, 33, false));
  };
  // Limited range puts the yellow at 0xBF, 75% of 255; taken as full range, red would come out
  // near 182. The picture keeps the display's 4:3, not the frame's 49:33.
  EXPECT_TRUE(Shows("movie", show, {800, 450}, {{{100, 0, 600, 450}, 0xFFBFBF00}}));
}

TEST_P(DisplayTest, RefusesPicturesOnceItIsClosed) {
  const u8 sample = 0;
  // Nothing to show is no failure while the window is open.
  EXPECT_TRUE(display_->PresentPicture(nullptr, 0, 0));
  // One sample stands behind a frame of 480 rows, so the call must not read on through the planes.
  EXPECT_TRUE(display_->PresentVideo(&sample, 1, &sample, &sample, 1, 1, 480, false));

  SDL_Event close{.type = SDL_EVENT_QUIT};
  SDL_PushEvent(&close);
  EXPECT_FALSE(display_->PollEvents());
  // After the quit event even the empty picture is refused, which is how a caller learns that the
  // window has gone.
  EXPECT_FALSE(display_->PresentPicture(nullptr, 0, 0));
  EXPECT_FALSE(display_->PresentPicture(card_.pixels.data(), 320, 240));
}

// The kind's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Every, DisplayTest, testing::ValuesIn(kKinds),
                         [](const auto& kind) { return kind.param.name; });

}  // namespace
}  // namespace ps2gpu
