#include "game/high_fps/driver.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/settings.h"
#include "base/timing.h"
#include "support/log/log_capture.h"

namespace gv2 {
namespace {

constexpr double kFieldsPerSecond = 59.94125756758377;

// The port's own configuration.
HighFpsConfig PortConfig() {
  HighFpsConfig config;
  config.downSwitchPictures = 16;
  config.adaptive = false;
  config.timePacing = true;
  return config;
}

ps2host::FrameRateControls& Controls() { return ps2host::GetTimingControls().frame_rate; }

// Runs the mission loop on a simulated clock for `seconds`: one picture for each blank of the
// vertical blank timer at the period that the driver asked for, and the game steps that the driver
// lets run. Returns the game steps a second.
double StepsASecond(double seconds, bool virtual_time) {
  ps2host::TimingControls& timing = ps2host::GetTimingControls();
  u64 now = 1'000'000'000;
  u32 steps = 0, counted = 0;
  u64 counted_from = 0;
  for (int picture = 0;; ++picture) {
    timing.taken_blank_ns = now;
    HighFpsBeginPicture(steps, 1);
    HighFpsDrivePicture();
    const u32 due = HighFpsStepsDue(1, 1);
    if (due == kHighFpsOff) {
      ++steps;  // The game's own pace: one step a blank.
    } else {
      steps += due;
    }
    if (picture == 20) {  // Past the switch.
      counted = steps;
      counted_from = now;
    }
    const u64 period = Controls().PeriodNs();
    now += period;
    if (virtual_time) ps2host::GetEmulationClock().Advance(period);
    if (picture > 20 && static_cast<double>(now - counted_from) >= seconds * 1e9) break;
  }
  return (steps - counted) / (static_cast<double>(now - counted_from) / 1e9);
}

TEST(HighFpsDriver, TheGameStepsAtItsOwnPaceAtEveryFrameRate) {
  for (const bool virtual_time : {false, true}) {
    if (virtual_time) ps2host::GetEmulationClock().Start(true);
    for (const char* rate : {"60", "90", "120", "144", "165", "240", "360", "1000"}) {
      ResetHighFpsForTest();
      ConfigureHighFps(PortConfig());
      ps2host::Settings::SetUnsaved("frame_rate", rate);
      test::LogCapture log;
      const double steps = StepsASecond(20, virtual_time);
      EXPECT_NEAR(steps, kFieldsPerSecond, kFieldsPerSecond * 0.005)
          << rate << (virtual_time ? " virtual" : " real");
    }
  }
}

TEST(HighFpsDriver, RatesNearAMultipleOfSixtyUseTheBlankMultiplier) {
  struct Case {
    const char* setting;
    double rate;
    u32 multiplier;
    i64 period_ns;
  };
  const Case cases[] = {
      {"60", 0, 1, 0},       {"30", 0, 1, 0},
      {"89", 0, 1, 0},       {"words", 0, 1, 0},
      {"Unlocked", 0, 1, 0}, {"90", 90, 1, 11'111'111},
      {"120", 120, 2, 0},    {"144", 144, 1, 6'944'444},
      {"240", 240, 4, 0},    {"5000", 1000, 1, 1'000'000},
  };
  for (const Case& c : cases) {
    ResetHighFpsForTest();
    ConfigureHighFps(PortConfig());
    ps2host::Settings::SetUnsaved("frame_rate", c.setting);
    test::LogCapture log;
    HighFpsBeginPicture(0, 1);
    HighFpsDrivePicture();
    EXPECT_EQ(HighFpsPublished().rate, c.rate) << c.setting;
    EXPECT_EQ(Controls().multiplier, c.multiplier) << c.setting;
    EXPECT_EQ(Controls().period_override_ns, c.period_ns) << c.setting;
    EXPECT_EQ(HighFpsStepsDue(1, 1) == kHighFpsOff, c.rate == 0) << c.setting;
  }
}

TEST(HighFpsDriver, GoingDownWaitsForSixteenPicturesAndTheWatchdogStopsTheMode) {
  ResetHighFpsForTest();
  ConfigureHighFps(PortConfig());
  test::LogCapture log;
  ps2host::Settings::SetUnsaved("frame_rate", "120");
  u32 step = 0;
  const auto picture = [&] {
    HighFpsBeginPicture(++step, 1);
    HighFpsDrivePicture();
  };
  picture();
  EXPECT_EQ(log.Take(), "[high fps] 120 pictures a second\n");
  ps2host::Settings::SetUnsaved("frame_rate", "60");
  for (int i = 0; i < 15; ++i) picture();
  EXPECT_EQ(HighFpsPublished().rate, 120);
  picture();
  EXPECT_EQ(HighFpsPublished().rate, 0);
  EXPECT_EQ(log.Take(), "[high fps] 60 pictures a second\n");

  ps2host::Settings::SetUnsaved("frame_rate", "unlocked");
  picture();
  EXPECT_TRUE(HighFpsPublished().unlocked);
  EXPECT_TRUE(Controls().unlocked);
  EXPECT_EQ(log.Take(), "[high fps] unlocked pictures a second\n");

  ps2host::Settings::SetUnsaved("frame_rate", "120");
  picture();
  for (int i = 0; i < 60; ++i) HighFpsBlankWatchdog();
  EXPECT_EQ(HighFpsPublished().rate, 120);
  HighFpsBlankWatchdog();  // The 61st wait without a picture.
  EXPECT_EQ(HighFpsPublished().rate, 0);
  EXPECT_EQ(Controls().multiplier, 1u);
  EXPECT_NE(log.Take().find("[high fps] 60 pictures a second (the game's frames stopped)\n"),
            std::string::npos);
  StopHighFps("again");  // Off already: nothing.
  EXPECT_EQ(log.Take(), "");
  picture();  // Back on with the next picture.
  EXPECT_EQ(HighFpsPublished().rate, 120);
}

}  // namespace
}  // namespace gv2
