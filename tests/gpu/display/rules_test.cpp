// The displays' rules and arithmetic, which need neither a window nor a GPU.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <random>
#include <thread>

#include "gpu/display/hdr_request.h"
#include "gpu/display/layers.h"
#include "gpu/display/picture_handoff.h"
#include "gpu/display/picture_thinning.h"
#include "gpu/display/present_statistics.h"
#include "gpu/display/sdl/cursor.h"
#include "gpu/display/sdl/fullscreen_mode.h"
#include "gpu/display/sdl/pad_encoding.h"
#include "gpu/display/sdl/vblank_watch.h"
#include "gpu/display/vulkan/swapchain_choice.h"

namespace ps2gpu {
namespace {

// Feeds the displays' pure rules with hand-picked numbers and compares the results: where picture
// and overlay go in a window, swapchain and fullscreen choices, HDR levels, controller trigger
// bytes, pointer scaling and timing. Times are passed in as nanoseconds, so the timing tests need
// no real clock. RefreshFitTest makes up a screen whose blanks it counts itself, and ShownOf runs
// a list of times through one PictureThinning. Only the PictureHandoff tests start a second
// thread, and they read what it wrote after Drain or after the handoff's destructor.
constexpr u64 kMs = 1'000'000;

TEST(Placement, PutsThePictureBetweenBars) {
  // At 4:3 a height of 1080 gives a width of 1440, and the 480 columns left over are split into
  // two bars of 240. At 16:9 a width of 1280 gives 720 rows, with 152 above and below.
  EXPECT_EQ(PlacePicture({1920, 1080}, 4.0f / 3), (Rect{240, 0, 1440, 1080}));
  EXPECT_EQ(PlacePicture({1280, 1024}, 16.0f / 9), (Rect{0, 152, 1280, 720}));
  EXPECT_EQ(PlacePicture({1440, 1080}, 4.0f / 3), (Rect{0, 0, 1440, 1080}));
  // An aspect of 0 means no fixed shape, so the picture takes the whole window.
  EXPECT_EQ(PlacePicture({801, 333}, 0), (Rect{0, 0, 801, 333}));
  // One column at an aspect of 5 would be a fifth of a row high; the size is held to at least one
  // pixel.
  EXPECT_EQ(PlacePicture({1, 1}, 5), (Rect{0, 0, 1, 1}));
}

// The usual margin is 16 pixels and at_edge makes it 0: right-aligned, 640 - 100 - 16 = 524, or
// 540 at the edge. Centring rounds down, so (640 - 101) / 2 gives 269. An overlay too wide to be
// centred falls back to the corner in both directions, one too wide for the right edge starts at
// the left one, and at_edge wins over centered.
TEST(Placement, PutsTheOverlayWhereItsFlagsSay) {
  const struct {
    Size overlay;
    OverlayPlacement placement;
    i32 left, top;
  } cases[] = {
      {{100, 50}, {}, 16, 16},
      {{100, 50}, {.right_aligned = true}, 524, 16},
      {{608, 50}, {.right_aligned = true}, 16, 16},
      {{101, 51}, {.centered = true}, 269, 214},
      {{700, 50}, {.centered = true}, 16, 16},
      {{100, 50}, {.centered = true, .at_edge = true}, 0, 0},
      {{100, 50}, {.right_aligned = true, .at_edge = true}, 540, 0},
      {{700, 50}, {.right_aligned = true, .at_edge = true}, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceOverlay({640, 480}, c.overlay, c.placement),
              (Rect{c.left, c.top, c.overlay.width, c.overlay.height}));
  }
}

TEST(WindowLayers, LeavesOutImagesThatCannotBeDrawn) {
  WindowLayers layers;
  layers.SetCentre(Picture::Filled({64, 64}, 1));
  layers.SetOverlay(Picture::Filled({8, 8}, 1));
  // The centre image may fill the window exactly, but one column less leaves it out. The overlay
  // needs room beyond its margin: in a window of 16 by 16 nothing is left after the 16 pixels.
  EXPECT_TRUE(layers.LayOut({64, 64}).centre.picture && layers.LayOut({64, 64}).overlay.picture);
  EXPECT_FALSE(layers.LayOut({63, 64}).centre.picture);
  EXPECT_FALSE(layers.LayOut({16, 16}).overlay.picture);

  // 65 columns are refused even in a window of 640, so the centre image has a size limit of its
  // own. The overlay holds 63 pixels where 8 by 8 needs 64, and drawing it would read past its
  // end.
  layers.SetCentre(Picture::Filled({65, 1}, 1));
  layers.SetOverlay({std::vector<u32>(63), {8, 8}});
  EXPECT_FALSE(layers.LayOut({640, 480}).centre.picture);
  EXPECT_FALSE(layers.LayOut({640, 480}).overlay.picture);
}

TEST(PresentStatistics, MeasuresIntervalsAndTheShownRate) {
  PresentStatistics statistics;
  // Three presents make two intervals, 100 and 300 ms. Their mean is 200, and both lie 100 from
  // it, so the deviation divides by the count, 2, and not by the count less one.
  for (const u64 ms : {1000, 1100, 1400}) statistics.CountPresent(ms * kMs, true);
  const PresentIntervals intervals = statistics.TakeIntervals();
  EXPECT_EQ(intervals.count, 2u);
  EXPECT_DOUBLE_EQ(intervals.mean_ms, 200);
  EXPECT_DOUBLE_EQ(intervals.deviation_ms, 100);
  EXPECT_DOUBLE_EQ(intervals.longest_ms, 300);
  // Taking the intervals empties them, so the next reader starts from none.
  EXPECT_EQ(statistics.TakeIntervals().count, 0u);

  // The rate stays 0 until enough time has gone by. At 1500 ms the span is half a second; the
  // present at 1000 only opens it and the one marked false is not counted, so 2 pictures in 0.5 s
  // give 4.
  EXPECT_EQ(statistics.shown_per_second(), 0);
  statistics.CountPresent(1500 * kMs, false);
  EXPECT_DOUBLE_EQ(statistics.shown_per_second(), 4);
}

TEST(HdrRequest, ClampsTheLevelsAndTellsWhatChanged) {
  HdrRequest request;
  // Levels that are not finite must not reach the settings; in a fresh request they change
  // nothing.
  EXPECT_EQ(request.Set({false, NAN, INFINITY}), HdrRequest::Change::kNone);
  // 150 is raised to 200 and 5000 lowered to 1000. The answer is kLevels because the stored levels
  // moved while the switch stayed off.
  EXPECT_EQ(request.Set({false, 150, 5000}), HdrRequest::Change::kLevels);
  EXPECT_EQ(request.Get(), (HdrSettings{false, 200, 1000}));
  EXPECT_EQ(HdrMetadata(request.Get()).max_average_nits, 200);
  // The levels equal the clamped ones already stored, so the switch is the only difference.
  EXPECT_EQ(request.Set({true, 200, 1000}), HdrRequest::Change::kSwitched);
}

TEST(SwapchainChoice, PrefersHdr10InTenBits) {
  const VkSurfaceFormatKHR offered[] = {
      {VK_FORMAT_B8G8R8A8_SRGB, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR},
      {VK_FORMAT_B8G8R8A8_UNORM, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR},
      {VK_FORMAT_R16G16B16A16_SFLOAT, VK_COLOR_SPACE_EXTENDED_SRGB_LINEAR_EXT},
      {VK_FORMAT_A2B10G10R10_UNORM_PACK32, VK_COLOR_SPACE_HDR10_ST2084_EXT}};
  const auto any = [](VkFormat) { return true; };
  const auto only_half = [](VkFormat format) { return format == VK_FORMAT_R16G16B16A16_SFLOAT; };
  // The HDR10 format is offered last and still wins, so the order of the list does not decide.
  // When the predicate turns it down, the half-float format is next, and the two SRGB_NONLINEAR
  // formats alone give no HDR choice.
  EXPECT_EQ(ChooseHdrFormat(offered, any).value().encoding, OutputEncoding::kHdr10Packed);
  EXPECT_EQ(ChooseHdrFormat(offered, only_half).value().encoding, OutputEncoding::kScRgb);
  EXPECT_FALSE(ChooseHdrFormat(std::span(offered, 2), any));
  // The UNORM format is taken although the SRGB one comes first; an SRGB format would have the GPU
  // encode the written values once more.
  EXPECT_EQ(ChooseStandardFormat(offered).surface.format, VK_FORMAT_B8G8R8A8_UNORM);
}

TEST(SwapchainChoice, ChoosesModeCountAndSize) {
  const std::vector<VkPresentModeKHR> both = {VK_PRESENT_MODE_IMMEDIATE_KHR,
                                              VK_PRESENT_MODE_MAILBOX_KHR};
  // The first flag forces FIFO. Without it the second flag picks IMMEDIATE over MAILBOX, a missing
  // MAILBOX gives way to IMMEDIATE, and an empty list ends at FIFO, which Vulkan requires of each
  // surface that can present.
  EXPECT_STREQ(PresentModeName(ChoosePresentMode(both, true, true)), "FIFO");
  EXPECT_STREQ(PresentModeName(ChoosePresentMode(both, false, true)), "IMMEDIATE");
  EXPECT_STREQ(PresentModeName(ChoosePresentMode(both, false, false)), "MAILBOX");
  EXPECT_STREQ(PresentModeName(ChoosePresentMode({&both[0], 1}, false, false)), "IMMEDIATE");
  EXPECT_STREQ(PresentModeName(ChoosePresentMode({}, false, false)), "FIFO");

  // One image more than the minimum, held to the maximum: 2 + 1 = 3, while 3 + 1 is cut back to 3.
  // A maximum of 0 is Vulkan's way to say there is no limit, so it must not be used as a bound.
  EXPECT_EQ(ChooseImageCount({.minImageCount = 2, .maxImageCount = 8}), 3u);
  EXPECT_EQ(ChooseImageCount({.minImageCount = 1, .maxImageCount = 0}), 2u);
  EXPECT_EQ(ChooseImageCount({.minImageCount = 3, .maxImageCount = 3}), 3u);

  const auto window = [] { return Size{800, 600}; };
  // An extent of all ones means the surface takes its size from the swapchain, so the window is
  // asked instead.
  EXPECT_EQ(ChooseGeometry({.currentExtent = {~0u, ~0u}}, window).size, window());
  const VkSurfaceCapabilitiesKHR rotated{
      .currentExtent = {800, 1280},
      .supportedTransforms = VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR,
      .currentTransform = VK_SURFACE_TRANSFORM_ROTATE_90_BIT_KHR};
  // The surface is turned by 90 degrees and supports the identity transform alone, so width and
  // height change places.
  EXPECT_EQ(ChooseGeometry(rotated, window).size, (Size{1280, 800}));
}

TEST(FullscreenMode, IsTheFastestMultipleOf60ThatTheDesktopAllows) {
  const auto mode = [](float hz, int width = 1920) {
    return SDL_DisplayMode{.w = width, .h = 1080, .refresh_rate = hz};
  };
  const SDL_DisplayMode modes[] = {mode(59.94f), mode(119.88f), mode(144), mode(120, 1280)};
  const SDL_DisplayMode* list[] = {&modes[3], &modes[2], &modes[1], &modes[0]};
  // 144 is no multiple of 60 and the 120 Hz mode has the wrong width, which leaves 119.88. The
  // desktop's rate is the upper bound: at 75 Hz only 59.94 fits.
  EXPECT_EQ(ChooseExclusiveMode(mode(144), list), &modes[1]);
  EXPECT_EQ(ChooseExclusiveMode(mode(75), list), &modes[0]);
  // Null means there is nothing to switch to: the desktop already runs the best mode, or at 50 Hz
  // no multiple of 60 lies within its rate.
  EXPECT_EQ(ChooseExclusiveMode(mode(59.94f), list), nullptr);
  EXPECT_EQ(ChooseExclusiveMode(mode(50), list), nullptr);
}

class RefreshFitTest : public testing::Test {
 protected:
  // The true rate is a little off the nominal 60 Hz, so a fit that merely repeated the nominal
  // period would be some 14,000 ns out and fail the 500 ns check.
  static constexpr double kPeriod = 1e9 / 59.95;

  // The time of the current blank on the made-up screen. It starts at 5 s, and adding to blanks_
  // without calling Add plays blanks that nobody saw.
  u64 Blank() const { return 5'000 * kMs + static_cast<u64>(blanks_ * kPeriod); }
  // Each is seen up to 0.4 ms late.
  void Watch(int count, u64 later_ns = 0, double nominal_hz = 60) {
    for (int i = 0; i < count; ++i) {
      ++blanks_;
      fit_.Add(Blank() + later_ns + random_() % 400'000, 1e9 / nominal_hz);
    }
  }
  bool Locked() const { return fit_.Timing(Blank()).has_value(); }

  RefreshFit fit_;
  double blanks_ = 0;
  // The fixed seed makes the lateness the same in each run.
  std::mt19937 random_{3};
};

TEST_F(RefreshFitTest, FindsTheGridThroughJitterAndMissedBlanks) {
  // A grid is given from 60 sightings on, so 59 are one too few.
  Watch(59);
  EXPECT_FALSE(Locked());
  Watch(100);
  // Seven unseen blanks followed by one sighting 3 ms late must neither bend the fit nor end it.
  blanks_ += 7;
  Watch(1, 3 * kMs);
  Watch(200);
  const auto timing = fit_.Timing(Blank()).value();
  EXPECT_NEAR(timing.period_ns, kPeriod, 500);
  // The lateness is spread evenly over 0 to 0.4 ms, so the fitted line runs about 0.2 ms behind
  // the true blanks.
  EXPECT_NEAR(timing.last_refresh_ns, Blank() + 200'000.0, 60'000);
  EXPECT_FALSE(fit_.Timing(Blank() + 251 * kMs)) << "stale";
}

TEST_F(RefreshFitTest, StartsAgainWhenTheGridIsGone) {
  Watch(60);
  // Sightings 5 ms off the grid count as misses. Thirty in a row are borne, and the next one
  // throws the grid away.
  Watch(30, 5 * kMs);
  EXPECT_TRUE(Locked());
  Watch(1, 5 * kMs);
  EXPECT_FALSE(Locked()) << "the 31st miss";

  Watch(60, 5 * kMs);
  ASSERT_TRUE(Locked());
  // With the blank that Watch adds, this leaves 31 periods, about 517 ms, between two sightings.
  blanks_ += 30;
  Watch(1, 5 * kMs);
  EXPECT_FALSE(Locked()) << "a long gap";

  Watch(60, 5 * kMs);
  ASSERT_TRUE(Locked());
  Watch(1, 5 * kMs, 75);
  EXPECT_FALSE(Locked()) << "another nominal rate";
}

TEST(TriggerEffect, IsEncodedForTheController) {
  using enum TriggerEffect::Kind;
  // Plain kinds copy their numbers, and vibration puts them in reverse. Zoned kinds write a bit
  // mask of the zones, low byte first, then three bits a zone holding strength less one: zones 0
  // and 9 give the mask 0x0201, and the 9 is cut to 8, so 7 << 27 puts 0x38 in the top byte. A
  // zoned vibration with no frequency or no zone becomes the plain off effect, 0x05.
  const std::pair<TriggerEffect, TriggerBytes> cases[] = {
      {{}, {0x05}},
      {{kResistance, 10, 20, 30}, {0x01, 10, 20}},
      {{kVibration, 10, 20, 30}, {0x06, 30, 20, 10}},
      {{kZonedResistance, 0, 0, 30, {2, 0, 0, 0, 0, 0, 0, 0, 0, 9}}, {0x21, 1, 2, 1, 0, 0, 0x38}},
      {{kZonedVibration, 0, 0, 30, {0, 8}}, {0x26, 2, 0, 0x38, 0, 0, 0, 0, 0, 30}},
      {{kZonedVibration, 0, 0, 0, {0, 8}}, {0x05}},
      {{kZonedVibration, 0, 0, 30}, {0x05}},
  };
  for (const auto& [effect, bytes] : cases) EXPECT_EQ(EncodeTriggerEffect(effect), bytes);
}

TEST(GamePointer, ShrinksWithoutAFringe) {
  EXPECT_EQ(CursorHeightFor(448), 20);
  EXPECT_EQ(CursorHeightFor(1080), 49);
  // In proportion to 1080 this would be about 196, so the height is capped at 128.
  EXPECT_EQ(CursorHeightFor(4320), 128);

  // Opaque red and transparent green columns, twice the cursor's size.
  PointerImage source{Picture::Filled({8, 40}, 0x0000FF00), 4, 38};
  source.picture.Fill({0, 0, 3, 40}, 0xFF0000FF);
  const PointerImage scaled = ScalePointer(source, 20);
  EXPECT_EQ(scaled.picture.size, (Size{4, 20}));
  // The second pixel averages one red and one transparent green column. Weighting colour by alpha
  // keeps it pure red at half alpha, 0x80; a plain average would let green in. The hot spot is
  // halved with the picture.
  EXPECT_THAT(std::span(scaled.picture.pixels).first(4),
              testing::ElementsAre(0xFF0000FF, 0x800000FF, 0, 0));
  EXPECT_EQ(std::pair(scaled.hot_x, scaled.hot_y), std::pair(2, 19));
}

// The times at which pictures come, and which of them the thinning shows.
std::vector<bool> ShownOf(const std::vector<u64>& times_ns, double refresh_period_ns) {
  PictureThinning thinning;
  std::vector<bool> shown;
  for (const u64 time_ns : times_ns) shown.push_back(thinning.Show(time_ns, refresh_period_ns));
  return shown;
}

TEST(PictureThinning, ShowsEveryPictureAtTheGamesRateAndThinsThoseThatComeFaster) {
  constexpr double k60Hz = 1e9 / 60, k120Hz = 1e9 / 120;
  // The game's 60 pictures a second on a 60 Hz screen, up to 4 ms early or late each, and 120 a
  // second on a 120 Hz one: all shown.
  std::mt19937 random(7);
  std::vector<u64> jittered;
  for (u64 n = 1; n <= 600; ++n) {
    // Neighbours are at least 16.683 - 8 = 8.683 ms apart, just above half a 60 Hz refresh, 8.333
    // ms.
    jittered.push_back(n * 16'683'000 + std::uniform_int_distribution<u64>(0, 8 * kMs)(random));
  }
  EXPECT_THAT(ShownOf(jittered, k60Hz), testing::Each(true));
  std::vector<u64> fast;
  for (u64 n = 0; n < 240; ++n) fast.push_back(n * 8'341'000);
  EXPECT_THAT(ShownOf(fast, k120Hz), testing::Each(true));
  // Ahead of real time, a picture every 3 ms: one in three, each the first at least half a refresh
  // after the last shown. The same where the screen's rate is not known.
  const std::vector<u64> ahead = {0, 3 * kMs, 6 * kMs, 9 * kMs, 12 * kMs, 15 * kMs, 18 * kMs};
  const std::vector<bool> thinned = {true, false, false, true, false, false, true};
  EXPECT_EQ(ShownOf(ahead, k60Hz), thinned);
  EXPECT_EQ(ShownOf(ahead, 0), thinned);
  // A screen at 240 Hz takes them all.
  EXPECT_THAT(ShownOf(ahead, 1e9 / 240), testing::Each(true));
}

TEST(PictureThinning, CountsWhatItLeavesOutAndShowsAfterAClockThatWentBack) {
  PictureThinning thinning;
  EXPECT_TRUE(thinning.Show(100 * kMs, 1e9 / 60));
  EXPECT_FALSE(thinning.Show(101 * kMs, 1e9 / 60));
  // 8 ms after the last one shown is still under 8.333. It is measured from 100 ms, not from the
  // picture left out at 101.
  EXPECT_FALSE(thinning.Show(108 * kMs, 1e9 / 60));
  // A time before the last one shown starts the measure afresh; otherwise nothing would be shown
  // until the clock had passed 100 ms again.
  EXPECT_TRUE(thinning.Show(50 * kMs, 1e9 / 60));
  EXPECT_FALSE(thinning.Show(51 * kMs, 1e9 / 60));
  EXPECT_EQ(thinning.left_out(), 3u);
}

TEST(PictureHandoff, PresentsOnItsOwnThreadAndTakesNoPictureWhileOneIsOnItsWay) {
  // The presenter waits on this promise, which holds the first picture on its way for as long as
  // the checks need. Once it is set, later presents pass straight through.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::vector<u32> presented;
  std::thread::id presenter;
  bool succeed = true;
  PictureHandoff handoff([&](const Picture& picture) {
    released.wait();
    presented.push_back(picture.pixels.at(0));
    presenter = std::this_thread::get_id();
    return succeed;
  });
  EXPECT_TRUE(handoff.Ready());
  Picture first = Picture::Filled({4, 2}, 1);
  ASSERT_TRUE(handoff.HandIn(first));
  // HandIn takes the pixels by exchange, so the caller is left with the handoff's spare buffer,
  // still empty at first.
  EXPECT_TRUE(first.pixels.empty());
  // While the first is being presented the second stays with the caller, untouched.
  EXPECT_FALSE(handoff.Ready());
  Picture second = Picture::Filled({4, 2}, 2);
  EXPECT_FALSE(handoff.HandIn(second));
  EXPECT_EQ(second.pixels, std::vector<u32>(8, 2));

  release.set_value();
  // Drain waits until the presenter is done. The variables it shares with this thread have no
  // lock, so they are read or changed only after this.
  handoff.Drain();
  EXPECT_EQ(presented, std::vector<u32>{1});
  EXPECT_NE(presenter, std::this_thread::get_id());
  EXPECT_TRUE(handoff.Ready());
  EXPECT_FALSE(handoff.TakeFailure());

  // A failed present is told once, and until then no picture is taken. The caller gets the
  // buffer of the first picture back for the next.
  succeed = false;
  ASSERT_TRUE(handoff.HandIn(second));
  EXPECT_EQ(second.pixels.capacity(), 8u);
  handoff.Drain();
  EXPECT_FALSE(handoff.Ready());
  EXPECT_FALSE(handoff.HandIn(first));
  EXPECT_TRUE(handoff.TakeFailure());
  EXPECT_FALSE(handoff.TakeFailure());
  EXPECT_TRUE(handoff.Ready());
  // The failed present did run and is listed; the picture refused after it never reached the
  // presenter.
  EXPECT_EQ(presented, (std::vector<u32>{1, 2}));
}

TEST(PictureHandoff, EndsOnlyOnceThePictureHandedInIsPresented) {
  std::vector<u32> presented;
  {
    PictureHandoff handoff([&](const Picture& picture) {
      // The sleep makes it all but certain that the destructor begins while the picture is still
      // being presented, so it has to wait.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      presented.push_back(picture.pixels.at(0));
      return true;
    });
    Picture picture = Picture::Filled({1, 1}, 7);
    ASSERT_TRUE(handoff.HandIn(picture));
  }
  EXPECT_EQ(presented, std::vector<u32>{7});
}

}  // namespace
}  // namespace ps2gpu
