// The window's settings, screens and counters, without a window.

#include <gtest/gtest.h>

#include "base/settings.h"
#include "base/timing.h"
#include "gpu/display/window/display_settings.h"
#include "gpu/display/window/screens.h"
#include "gpu/display/window/window.h"

namespace ps2host {
namespace {

TEST(DisplaySettings, ReadsOddTextsAsTheirDefaults) {
  // Text that is no usable ratio gives 4:3. "-4:-2" would divide to 2 but is refused, as is "1:3"
  // although it is a proper ratio; "auto" gives 0 instead of a shape.
  const std::pair<const char*, float> aspects[] = {
      {"16:9", 16.0f / 9}, {"32:9", 32.0f / 9},  {"2.35:1", 2.35f}, {"auto", 0},
      {"1:3", 4.0f / 3},   {"0:1", 4.0f / 3},    {"2", 4.0f / 3},   {"-4:-2", 4.0f / 3},
      {"wide", 4.0f / 3},  {"inf:inf", 4.0f / 3}};
  for (const auto& [text, aspect] : aspects) {
    SetAspectSetting(text);
    EXPECT_EQ(AspectRatio(), aspect) << text;
  }

  // Whole numbers are held between 200 and 10000, while "650x" is not read as 650 but gives the
  // default of 1000.
  const std::pair<const char*, i32> peaks[] = {
      {"650", 650}, {"50", 200}, {"20000", 10000}, {"650x", 1000}, {"", 1000}};
  for (const auto& [text, nits] : peaks) {
    Settings::Set("hdr_peak_nits", text);
    EXPECT_EQ(HdrPeakNits(), nits) << text;
  }
  // This limit is applied when the setting is stored, so the text itself already says 80.
  SetHdrPaperWhite(10);
  EXPECT_EQ(Settings::Get("hdr_paper_white", ""), "80");

  SetAntialiasingSetting("ssaa4");
  EXPECT_EQ(AntialiasingSetting(), ps2gpu::Antialiasing::kSupersampling);
  EXPECT_EQ(SupersamplingFactor(), 4u);
}

TEST(DisplaySettings, FullScreenIsExclusiveOnlyWhenNothingNeedsTheDesktopsMode) {
  // Both settings are read anew at each call, so every check sees the changes made just before it.
  const auto borderless = [] { return BorderlessFullscreenWanted(FrameRateKeepsDesktopMode()); };
  EXPECT_TRUE(borderless());
  SetFullscreenModeSetting("exclusive");
  Settings::Set("frame_rate", "120");
  EXPECT_FALSE(borderless());
  Settings::Set("frame_rate", "144");
  EXPECT_TRUE(borderless());
  Settings::Set("frame_rate", "60");
  SetVrrSetting(true);
  EXPECT_TRUE(borderless());
}

TEST(PresentHook, CountsDroppedPicturesAndThoseHalfAPeriodLate) {
  // A reference to the live counter, so each check reads the current total.
  const std::atomic<u64>& late = GetWindowState().latePictures;
  GetTimingControls().frame_rate.multiplier = 2;
  u64 now = 5'000'000'000;
  OpenWindowPresentHook(0, now, false);
  // At twice the rate a period is 8,341,500 ns, and one and a half of them are 12,512,250. Exactly
  // that is still on time; the nanosecond more in the next gap makes a picture late.
  OpenWindowPresentHook(0, now += 12'512'250, false);
  EXPECT_EQ(late, 0u);
  OpenWindowPresentHook(0, now += 12'512'251, false);
  // A dropped picture counts as one and its time of 0 is not taken as the last present, so the
  // following gap is still 8,000,000 ns and on time.
  OpenWindowPresentHook(0, 0, true);
  OpenWindowPresentHook(0, now += 8'000'000, false);
  EXPECT_EQ(late, 2u);

  // Without a fixed rate neither a drop nor a long gap counts.
  GetTimingControls().frame_rate.unlocked = true;
  OpenWindowPresentHook(0, 0, true);
  OpenWindowPresentHook(0, now + 900'000'000, false);
  EXPECT_EQ(late, 2u);
}

TEST(Screens, TheLoadingBarFillsInsideItsBorder) {
  const ps2gpu::Picture picture = DrawLoadingPicture(37, 100);
  EXPECT_EQ(picture.At(120, 255), 0xFFC0C0C0);
  // The inside runs from x = 121 to 518, 398 pixels. 37 of 100 fill 398 * 37 / 100 = 147 of them,
  // so 267 is the last filled column and 268 the first empty one.
  EXPECT_EQ(picture.At(121, 251), 0xFF3C8CFF);
  EXPECT_EQ(picture.At(267, 262), 0xFF3C8CFF);
  EXPECT_EQ(picture.At(268, 262), 0xFF302018);
  EXPECT_EQ(DrawLoadingPicture(9, 9).At(519, 255), 0xFFC0C0C0);
  // A total of zero must give an empty bar and not a division by zero.
  EXPECT_EQ(DrawLoadingPicture(0, 0).At(121, 255), 0xFF302018);
}

TEST(Screens, AMessageMayBeAnyText) {
  ps2gpu::Picture picture;
  EXPECT_FALSE(DrawMessageOverlay(picture));
  // Covers a letter outside ASCII, a control character and a line far too long for the screen.
  GetMessageScreen().messageScreenLines = {"Caf\xC3\xA9\t", std::string(2000, 'W')};
  ASSERT_TRUE(DrawMessageOverlay(picture));
  EXPECT_GT(std::ranges::count(picture.pixels, 0xFFFFFFFF), 500);
}

}  // namespace
}  // namespace ps2host
