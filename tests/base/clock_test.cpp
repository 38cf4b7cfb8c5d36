/*
 * Checks the emulated clock and the waits against the monotonic clock, by bounds that hold however
 * slow the machine is, and then the switch for spinning.
 */
#include "base/clock.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/environment.h"

namespace ps2host {
namespace {

TEST(Clock, VirtualTimeStandsStillAndBecomesRealWithoutAJump) {
  EmulationClock clock;
  clock.Start(true);
  PreciseSleepMs(1);
  EXPECT_EQ(clock.Now(), kNsPerSecond);

  constexpr u64 kCentury = kNsPerSecond * 86'400 * 365 * 100;  // Ahead of any monotonic clock.
  clock.Advance(kCentury);
  // Taken before the switch, so the time counted from here is never less than what the clock may
  // gain. A step backwards would wrap the unsigned difference and break the upper bound too.
  const u64 before = MonotonicNanoseconds();
  clock.SwitchToRealTime();
  PreciseSleepMs(2);
  const u64 passed = clock.Now() - kNsPerSecond - kCentury;
  EXPECT_GE(passed, 2 * kNsPerMs);
  EXPECT_LE(passed, MonotonicNanoseconds() - before);
}

TEST(Clock, WaitsNeverEndEarly) {
  for (const u64 delay_ns : {0u, 50u, 300'000u, 3'000'000u}) {
    const u64 deadline = MonotonicNanoseconds() + delay_ns;
    HighResolutionWaitUntil(static_cast<i64>(deadline));
    EXPECT_GE(MonotonicNanoseconds(), deadline);
  }
  PreciseSleepMs(std::numeric_limits<i64>::min());
}

TEST(Clock, OnlyALeadingOneAsksForSpinning) {
  platform::SetEnv("PS2HOST_SPIN", "yes");
  EXPECT_FALSE(ShouldSpin());
}

}  // namespace
}  // namespace ps2host
