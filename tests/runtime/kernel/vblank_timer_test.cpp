/*
 * Drives the timer that makes the vertical blanks pass by pass on a simulated clock, so that due
 * times can be checked to the nanosecond without real waiting. The fixture plays the EE: it passes
 * the timer until a blank is due, takes it and counts it, while the tests change the shared timing
 * controls or the screen's refresh in between. Further tests cover how far the blanks lead the
 * refresh, what the display logs report, and the real timer thread at the end of a process.
 */
#include "runtime/kernel/timing/vblank_timer.h"

#include <gmock/gmock.h>

#include <cmath>

#include "base/clock.h"
#include "base/settings.h"
#include "platform/process.h"
#include "runtime/kernel/display_latency.h"
#include "runtime/kernel/state.h"
#include "support/files/wall_clock.h"
#include "support/log/log_capture.h"

namespace ps2host {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

constexpr u64 kPeriod = kVblankPeriodNs;
constexpr char kLocked[] = "[refresh] the blanks locked to the screen's\n";

// Time is the virtual clock, so alarms live in it too.
struct SimulatedTime : TimeSource {
  // The clock is the process's own, so it has to start before anything reads it; the fixture
  // declares this member first for that reason.
  SimulatedTime() { GetEmulationClock().Start(true); }
  u64 Now() override { return ClockNs(); }
  void WaitUntil(u64 deadline_ns) override {
    // A deadline already past advances by zero, where a plain unsigned difference would wrap.
    GetEmulationClock().Advance(std::max(deadline_ns, Now()) - Now());
  }
  void WaitPreciselyUntil(u64 deadline_ns) override { WaitUntil(deadline_ns); }
  void SleepOneMillisecond() override { WaitUntil(Now() + kNsPerMs); }
};

// The refresh that the timer is told of, empty for none. It keeps its value when a test ends.
std::optional<RefreshTiming> screen;

struct VblankTimerTest : testing::Test {
  VblankTimerTest() {
    timing.refresh_source = [] { return screen; };
  }

  // The due time of the next blank, which the EE takes at once.
  u64 NextBlank() {
    while (!kernel.blanks.Due()) timer.Pass();
    // Counted here as the EE would, since the fast-forward's end is given as a frame.
    ++timing.vblank_count;
    return *kernel.blanks.Take();
  }
  // Returns the due time of the last of them; a count below one still takes one blank.
  u64 RunBlanks(int count) {
    while (--count > 0) NextBlank();
    return NextBlank();
  }
  u64 NextInterval() {
    const u64 first = NextBlank();
    return NextBlank() - first;
  }
  static double AheadOfRefreshMs(u64 blank_ns) {
    const auto since_ns = static_cast<double>(blank_ns - screen->last_refresh_ns);
    // Signed distance to the nearest refresh, positive when the blank comes first: on an 8.33 ms
    // period, a blank 5.33 ms after a refresh is 3 ms ahead of the next. The blank must not be
    // earlier than the last refresh, as the difference is unsigned.
    return -std::remainder(since_ns, screen->period_ns) / 1e6;
  }

  SimulatedTime time;
  EeKernelState kernel;
  TimingControls timing;
  VblankTimer timer{kernel, timing, time};
  test::LogCapture log;
};

TEST_F(VblankTimerTest, FollowsTheFrameRateControls) {
  timing.fast_forward.until_frame = 2;
  timing.fast_forward.multiplier = 8;
  // This interval runs from blank 1 to blank 2, where the fast-forward ends; the next one measured
  // is from 3 to 4.
  EXPECT_EQ(NextInterval(), kPeriod / 8);
  EXPECT_EQ(NextInterval(), kPeriod);
  timing.frame_rate.multiplier = 2;  // A shorter period takes effect at once.
  const u64 last = timing.last_blank_ns;
  EXPECT_EQ(NextBlank() - last, 8'341'500u);
  timing.frame_rate.multiplier = 0;
  timing.frame_rate.period_override_ns = 10'000'000;
  EXPECT_EQ(NextInterval(), 10'000'000u);
}

TEST_F(VblankTimerTest, ABusyEeIsProddedAndLosesAllButFourBlanks) {
  lifted::Context context;
  kernel.running_context = &context;
  const u64 start = time.Now();
  while (time.Now() < start + 6 * kPeriod) {
    const u64 before = time.Now();
    const bool pending = kernel.blanks.Due();
    // A fresh context for each pass, so that the request and the emptied budget checked below come
    // from that pass.
    context = {.budget = 100};
    timer.Pass();
    ASSERT_TRUE(context.preempt_request == 1 && context.budget == 0);
    ASSERT_TRUE(!pending || time.Now() - before <= 500 * kNsPerUs);
  }
  EXPECT_EQ(timing.blanks_lost, 2u);
  std::vector<u64> periods;
  for (int i = 0; i < 5; ++i) periods.push_back((NextBlank() - start) / kPeriod);
  // Nobody took the six blanks made so far. The first three are kept and the fourth place goes to
  // the newest, so 4 and 5 are the two lost; 7 is made afterwards.
  EXPECT_THAT(periods, ElementsAre(1, 2, 3, 6, 7));
}

TEST_F(VblankTimerTest, AStallIsNotMadeUpFor) {
  NextBlank();
  time.WaitUntil(time.Now() + 60 * kNsPerMs);
  const u64 woke = time.Now();
  // The stall spans three periods, yet the blanks do not bunch up: the second one from here is a
  // full period after the wake.
  EXPECT_EQ(RunBlanks(2), woke + kPeriod);
}

TEST_F(VblankTimerTest, SignalsAnAlarmOnTimeAndThenAtMostEveryHalfMillisecond) {
  const u64 start = time.Now();
  kernel.alarms.Set(63, 0, 0, start);
  timer.Pass();
  EXPECT_TRUE(kernel.timer_event_due);
  // 63 lines of about 63.56 microseconds each.
  EXPECT_EQ(time.Now() - start, 4'004'004u);
  timer.Pass();
  // Nothing here runs the alarm, so it stays overdue; the half millisecond keeps the timer from
  // spinning on it.
  EXPECT_EQ(time.Now() - start, 4'504'004u);
}

TEST_F(VblankTimerTest, StepsByMillisecondsWhileTheGuestWaitsYetMeetsTheBlank) {
  timing.idle_waits = 1;
  const u64 due = time.Now() + kPeriod;
  NextBlank();
  EXPECT_EQ(time.Now(), due);
  // Sixteen whole milliseconds fit into the period, and the last step is cut short to end on the
  // blank.
  EXPECT_EQ(timing.timer_pass.Read(), 16u);
}

TEST_F(VblankTimerTest, AtAnUnlockedRateOnlyFillsGaps) {
  timing.frame_rate.unlocked = true;
  time.WaitUntil(time.Now() + 10 * kNsPerMs);
  const u64 made_by_the_ee = timing.last_blank_ns = time.Now();
  // Measured from the EE's own blank at 10 ms, not from the start.
  EXPECT_EQ(NextBlank(), made_by_the_ee + kPeriod);
}

TEST_F(VblankTimerTest, LocksOnlyToWholeMultiplesOfItsRate) {
  const struct {
    u32 multiplier;
    double hertz;
    bool locks;
  } cases[] = {{1, 59.94, true}, {1, 60, true},  {1, 50, false}, {1, 240, true},
               {1, 300, false},  {2, 60, false}, {2, 120, true}, {1, 144, false}};
  // The controls carry over from case to case, so 400 blanks must be enough to drop an old lock as
  // well as to gain a new one. A 60 Hz screen is close enough to 59.94, 144 Hz is 2.4 times it,
  // and at a doubled rate 60 Hz is too slow. 300 Hz stays unlocked although it is near five times
  // the rate.
  for (const auto& [multiplier, hertz, locks] : cases) {
    timing.frame_rate.multiplier = multiplier;
    screen = {1e9 / hertz, 7'654'321};
    const u64 blank = RunBlanks(400);
    EXPECT_EQ(timing.refresh_lock.locked, locks) << hertz;
    if (!locks) continue;
    EXPECT_NEAR(AheadOfRefreshMs(blank), 0, 0.001) << hertz;
    // The screen's own period, even where a blank comes only every second or fourth refresh.
    EXPECT_EQ(timing.refresh_lock.period_ns, screen->period_ns);
  }
}

TEST_F(VblankTimerTest, MovesToTheLeadWithoutLosingTheLockAndObeysTheSetting) {
  screen = {1e9 / 120, 0};
  RunBlanks(400);
  timing.refresh_lead_ns = 3 * kNsPerMs;
  EXPECT_NEAR(AheadOfRefreshMs(RunBlanks(1500)), 3, 0.001);
  // No line may follow this one: a timer that unlocked in order to move would have logged it.
  EXPECT_THAT(log.Take(), EndsWith(kLocked));

  Settings::SetUnsaved("vrr", "on");
  RunBlanks(256);
  EXPECT_EQ(log.Take(), "[refresh] the blanks by the processor's clock\n");
  EXPECT_EQ(NextInterval(), kPeriod);
}

TEST_F(VblankTimerTest, GivesUpOnARefreshThatFollowsThePictures) {
  // Far from the blank it never locks; close to it, it locks and then drifts.
  for (const u64 shown_after_ns : {5'000'000u, 500'000u}) {
    // The first round ends with the lock given up, and the second has to be able to lock afresh.
    screen.reset();
    NextBlank();
    // Each refresh is set from the blank just taken, so moving the blanks moves the refresh with
    // them and the gap never closes.
    for (int i = 0; i < 700; ++i) screen = {16'683'350, NextBlank() + shown_after_ns};
    const std::string lines = log.Take();
    EXPECT_THAT(lines, testing::StartsWith(shown_after_ns > kNsPerMs
                                               ? "[refresh] the blanks pulling in to the screen's: "
                                                 "1 of its 16.6834 ms refreshes each\n"
                                               : kLocked));
    EXPECT_THAT(lines, EndsWith("(VRR?): the blanks by the processor's clock\n"));
    // One line for the attempt and one for giving up, with no further tries in 700 blanks.
    EXPECT_EQ(std::ranges::count(lines, '\n'), 2);
    EXPECT_EQ(NextInterval(), kPeriod);
  }
}

TEST(DisplayLatency, LeadsOnlyWhileThatSavesAWaitAndPacingIsOff) {
  screen = {10e6, 0};
  TimingControls& timing = GetTimingControls();
  timing.refresh_source = [] { return screen; };
  u64 blank_ns = kNsPerSecond;
  const auto lead_us_when_pictures_take = [&](u64 duration_us) {
    // The blank time runs on across calls, and each blank falls on a refresh.
    for (int i = 0; i < 250; ++i, blank_ns += 10 * kNsPerMs) {
      OnPictureFinished(blank_ns, blank_ns + duration_us * kNsPerUs);
    }
    // The added nanosecond keeps a lead of 4,199,999 ns from reading as 4,199.
    return (timing.refresh_lead_ns + 1) / kNsPerUs;
  };
  EXPECT_EQ(lead_us_when_pictures_take(12'000), 0u);
  Settings::SetUnsaved("frame_pacing", "off");
  // Started 4.2 ms early, a 12 ms picture is done 7.8 ms after the refresh and makes the one at 10
  // ms instead of 20.
  EXPECT_EQ(lead_us_when_pictures_take(12'000), 4'200u);
  EXPECT_EQ(lead_us_when_pictures_take(17'000), 9'700u);  // Inside the hysteresis.
  EXPECT_EQ(lead_us_when_pictures_take(18'000), 0u);
  // The same duration gave a lead two calls ago; once dropped, it does not come back at this
  // length, so the order of these calls matters.
  EXPECT_EQ(lead_us_when_pictures_take(17'000), 0u);
}

TEST(DisplayLatency, LogsHowPicturesFallOnRefreshes) {
  const RefreshTiming grid{10e6, 5 * kNsPerSecond};  // Later than the first pictures.
  RefreshLog refresh_log;
  LatencyLog latency_log;
  test::LogCapture log;
  for (u64 i = 0; i < 600; ++i) {
    // Pictures 99 and 100 both get refresh 99, and picture 200 goes from 198 to 201, which leaves
    // 199 and 200 without one.
    const u64 refresh = i - (i >= 100) + 2 * (i >= 200);
    const u64 shown_ns = kNsPerSecond + refresh * 10 * kNsPerMs + 7 * kNsPerMs;
    // The span starts 3 ms past a refresh and ends 7 ms past it; the next refresh, at 10 ms, gives
    // the 7 ms to shown, and the span itself the 4 ms to done.
    latency_log.Add(shown_ns - 4 * kNsPerMs, shown_ns, grid, 1.5e6);
    refresh_log.Add(shown_ns, grid, true);
  }
  EXPECT_EQ(log.Take(),
            "[latency] 600 pictures: blank to shown 7.00 ms (longest 7.00), blank to done on the "
            "GPU 4.00 ms; the blanks' lead 1.50 ms\n"
            "[refresh] 600 pictures on a 10.0000 ms refresh: 1 to a refresh that had one, 2 "
            "refreshes without one; nearest a blank 3.00 ms; blanks locked to the screen's\n");
}

// A process that ends at once, as the watchdog ends a run stuck in a loop of the host's own, has
// joined the timer's thread first: under TSan a thread that ended unjoined changes the exit code.
TEST(VblankTimerThread, IsJoinedWhenTheProcessEndsAtOnce) {
  // The block runs in a child process, so the immediate exit does not end the test program.
  EXPECT_EXIT(
      {
        SetupEmulationThreadTiming();
        LeaveVblankTimerThread(test::WallClockLimit(std::chrono::seconds(30)));
        platform::ExitNow(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ps2host
