/*
 * Drives the high frame rate mode picture by picture without a window or a running game. A picture
 * is HighFpsBeginPicture with the count of game steps so far, HighFpsCaptureStep if a step ran and
 * there is something to blend, then HighFpsDrivePicture; HighFpsStepsDue tells how many steps to
 * run next. The tests read the outcome from the published state, the timing controls, the log and
 * guest memory. Settings, clock, environment and driver are shared by the process, so tests reset
 * the driver first and set environment variables before they reset and configure it.
 */
#include "game/high_fps/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/settings.h"
#include "base/timing.h"
#include "gpu/display/window/window.h"
#include "platform/environment.h"
#include "runtime/core/guest_memory.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"

namespace gv2 {
namespace {

// The game steps a second that have to come out whatever the picture rate is.
constexpr double kFieldsPerSecond = 59.94125756758377;

// The port's own configuration.
HighFpsConfig PortConfig() {
  HighFpsConfig config;
  config.downSwitchPictures = 16;
  // Keeps late pictures from lowering the rate; the test of that behaviour turns it on for itself.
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
    // The driver gets its time from here: the simulated moment of the blank, not the machine's
    // clock.
    timing.taken_blank_ns = now;
    HighFpsBeginPicture(steps, 1);
    HighFpsDrivePicture();
    const u32 due = HighFpsStepsDue(1, 1);
    if (due == kHighFpsOff) {
      ++steps;  // The game's own pace: one step a blank.
    } else {
      steps += due;
    }
    // Counting starts only here, so that the pictures around the switch do not distort the rate.
    if (picture == 20) {  // Past the switch.
      counted = steps;
      counted_from = now;
    }
    // Asked after the driver ran, so it includes the multiplier or period that the driver has just
    // set.
    const u64 period = Controls().PeriodNs();
    now += period;
    // The emulation clock has to move by the same period, or it would stand still while the blanks
    // go on.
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
      // Half a percent is about 0.3 steps a second, or 6 steps in the 20 seconds measured.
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
  // A rate of 0 means that the mode is off. 120 and 240 keep the blank timer's own period and
  // divide it by 2 and 4; other rates set a period of their own, as 144 gives 1,000,000,000 / 144
  // = 6,944,444 ns. 89 is too low, 5000 is held to 1000, and only plain decimal numbers count, so
  // "1e3", "0x90" and "inf" leave the mode off, as does "Unlocked" with a capital.
  const Case cases[] = {
      {"60", 0, 1, 0},       {"30", 0, 1, 0},
      {"89", 0, 1, 0},       {"words", 0, 1, 0},
      {"Unlocked", 0, 1, 0}, {"90", 90, 1, 11'111'111},
      {"120", 120, 2, 0},    {"144", 144, 1, 6'944'444},
      {"240", 240, 4, 0},    {"5000", 1000, 1, 1'000'000},
      {"inf", 0, 1, 0},      {"1e3", 0, 1, 0},
      {"0x90", 0, 1, 0},     {"143.6", 143.6, 1, 6'963'788},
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

// Going up takes effect with the next picture, while going down to 60 must be asked for during 16
// pictures in a row: after 15 the rate is still 120. The watchdog counts blanks without a picture
// and ends the mode at the 61st.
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
  // Searched for instead of compared whole, because the log since the last Take may also hold the
  // switch to 120.
  EXPECT_NE(log.Take().find("[high fps] 60 pictures a second (the game's frames stopped)\n"),
            std::string::npos);
  StopHighFps("again");  // Off already: nothing.
  EXPECT_EQ(log.Take(), "");
  picture();  // Back on with the next picture.
  EXPECT_EQ(HighFpsPublished().rate, 120);
}

TEST(HighFpsDriver, PicturesThatTheWindowShowsLateBringTheRateDownAStep) {
  ps2host::GetEmulationClock().Start(true);  // No ramp.
  ResetHighFpsForTest();
  HighFpsConfig config = PortConfig();
  config.adaptive = true;
  ConfigureHighFps(config);
  ps2host::Settings::SetUnsaved("frame_rate", "144");
  test::LogCapture log;
  // A running total that the window keeps. The test only adds to it, so the driver has to work
  // with the growth since its last mark.
  std::atomic<u64>& late = ps2host::GetWindowState().latePictures;
  u32 step = 0;
  const auto two_seconds = [&](u64 late_pictures) {
    late += late_pictures;
    // 288 pictures are two seconds at 144 a second. One in twenty of them is 14.4, so 15 late
    // pictures are just enough to lower the rate.
    for (int i = 0; i < 288; ++i) {
      HighFpsBeginPicture(++step, 1);
      HighFpsDrivePicture();
    }
  };
  HighFpsBeginPicture(++step, 1);
  HighFpsDrivePicture();  // On from here.
  EXPECT_EQ(log.Take(), "[high fps] 144 pictures a second\n");
  two_seconds(0);   // The first window after the switch only sets the mark.
  two_seconds(15);  // 15 of 288 is more than one in twenty.
  EXPECT_EQ(log.Take(),
            "[high fps] 15 of 288 pictures late at 144 a second: 120 until the game's frames next "
            "stop\n[high fps] 120 pictures a second\n");
  two_seconds(14);  // One in twenty or fewer: the cap stays, and nothing more is said.
  EXPECT_EQ(HighFpsPublished().rate, 120);
  EXPECT_EQ(Controls().multiplier, 2u);
  EXPECT_EQ(log.Take(), "");
  ps2host::GetEmulationClock().Start(false);
}

// Pictures of the mission loop at 120 a second with blank-counted pacing, over a matrix that the
// driver tracks at kMatrix.
constexpr u32 kMatrix = 0x00200000;

// The game's side of a picture. A step writes the matrix, with x in element 12, before the capture
// reads it, and the capture comes before the drive that may blend it. A picture without a step
// leaves both the count and the matrix alone.
struct MissionLoop {
  u32 step = 0;
  void Picture(bool stepped, float x = 0) {
    if (stepped) {
      ++step;
      const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1};
      std::memcpy(ps2host::RdramBase + kMatrix, m, sizeof m);
    }
    HighFpsBeginPicture(step, 1);
    if (stepped) HighFpsCaptureStep();
    HighFpsDrivePicture();
  }
  // What guest memory holds now, which is the blended x while a blend is in place; 48 is the byte
  // offset of element 12.
  static float X() {
    float x;
    std::memcpy(&x, ps2host::RdramBase + kMatrix + 48, 4);
    return x;
  }
};

void StartAt120(bool track) {
  ResetHighFpsForTest();
  HighFpsConfig config;
  config.adaptive = false;
  // The scan range covers just the 64 bytes of the one matrix; its end is exclusive.
  if (track) config.scanRanges = {{kMatrix, kMatrix + 64}};
  ConfigureHighFps(config);
  ps2host::Settings::SetUnsaved("frame_rate", "120");
}

// At 120 there are two pictures to a step. The one in which x goes from 0 to 2 is drawn at t =
// 0.5, so x is 1, and the next one shows the step itself, 2. With blending off t is the same, but
// x is 2 at once.
TEST(HighFpsDriver, PicturesBetweenStepsAreBlendedInGuestMemoryUnlessBlendingIsSwitchedOff) {
  for (const bool blending : {true, false}) {
    if (!blending) platform::SetEnv("PS2HOST_HIGH_FPS_NO_BLEND", "0");  // Present counts.
    StartAt120(true);
    test::LogCapture log;
    MissionLoop loop;
    loop.Picture(true, 0);  // Switches on.
    loop.Picture(true, 0);
    loop.Picture(false);
    loop.Picture(true, 2);
    EXPECT_EQ(HighFpsPublished().t, 0.5f);
    EXPECT_EQ(MissionLoop::X(), blending ? 1 : 2);
    loop.Picture(false);
    EXPECT_EQ(MissionLoop::X(), 2);
    platform::UnsetEnv("PS2HOST_HIGH_FPS_NO_BLEND");
  }
}

TEST(HighFpsDriver, ThePokeClimbsByHalfAPictureWhileTheModeIsOn) {
  constexpr u32 kPoked = 0x1000;
  // The address is read as hexadecimal with or without the prefix.
  for (const char* address : {"1000", "0x1000"}) {
    for (const char* rate : {"120", "60"}) {
      platform::SetEnv("PS2HOST_HIGH_FPS_POKE", address);
      StartAt120(false);
      ps2host::Settings::SetUnsaved("frame_rate", rate);
      const float start = 3;
      std::memcpy(ps2host::RdramBase + kPoked, &start, 4);
      test::LogCapture log;
      MissionLoop loop;
      // The second picture has no step, so the result shows that the value climbs by pictures: 3 +
      // 3 * 0.5 = 4.5.
      for (int i = 0; i < 3; ++i) loop.Picture(i != 1);
      float value;
      std::memcpy(&value, ps2host::RdramBase + kPoked, 4);
      // Made a std::string because comparing two char pointers would compare addresses, not text.
      EXPECT_EQ(value, rate == std::string("120") ? 4.5f : 3) << address << " at " << rate;
    }
  }
  platform::UnsetEnv("PS2HOST_HIGH_FPS_POKE");
}

// The switch wins over the setting of 120 even when it is empty, and then means no high rate.
TEST(HighFpsDriver, AnEmptyFrameRateSwitchKeepsTheModeOff) {
  platform::SetEnv("PS2HOST_FRAME_RATE", "");
  StartAt120(false);
  MissionLoop loop;
  loop.Picture(true);
  EXPECT_EQ(HighFpsPublished().rate, 0);
  EXPECT_EQ(HighFpsStepsDue(1, 1), kHighFpsOff);
  platform::UnsetEnv("PS2HOST_FRAME_RATE");
}

TEST(HighFpsDriver, TheTraceHasOneRowAPictureOfEightColumnsWithThePortsConfiguration) {
  test::ScratchDirectory scratch;
  platform::SetEnv("PS2HOST_HIGH_FPS_TRACE", scratch / "trace.csv");
  ResetHighFpsForTest();
  ConfigureHighFps(PortConfig());
  ps2host::Settings::SetUnsaved("frame_rate", "120");
  test::LogCapture log;
  MissionLoop loop;
  for (int i = 0; i < 4; ++i) {
    loop.Picture(true);
    HighFpsDrivePicture();  // A second pass for the same picture writes no row.
  }
  // The file has to be closed before it is read, or rows still in its buffer could be missing.
  ResetHighFpsForTest();  // Closes the trace.
  platform::UnsetEnv("PS2HOST_HIGH_FPS_TRACE");

  const std::string trace = test::ReadText(scratch / "trace.csv");
  std::vector<std::string> lines;
  for (size_t from = 0, end; (end = trace.find('\n', from)) != std::string::npos; from = end + 1) {
    lines.push_back(trace.substr(from, end - from));
  }
  // The heading and one row for each of the four pictures, although the driver ran eight times.
  ASSERT_EQ(lines.size(), 5u) << trace;
  EXPECT_EQ(lines[0], "frame,ms,rate,ticks,t,placed,blanks,known");
  for (size_t i = 1; i < lines.size(); ++i) {
    // Seven commas separate eight columns.
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), 7) << lines[i];
    EXPECT_TRUE(lines[i].starts_with(std::to_string(i) + ",")) << lines[i];
    // The last three columns are placed 0, blanks 1 and known 0.
    EXPECT_TRUE(lines[i].ends_with(",0,1,0")) << lines[i];
  }
}

}  // namespace
}  // namespace gv2
