/*
 * Checks the EE's timers by passing them made-up times, so no clock runs and each expected count
 * is exact. Interrupts come back from catching up as a mask with one bit for each timer.
 */
#include "runtime/kernel/timers.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "runtime/kernel/alarms.h"

namespace ps2host {
namespace {

constexpr u32 k576Khz = 2;  // 576 ticks in a millisecond.

TEST(EeTimers, CountsAtEachRateAndKeepsItsCountWhenTheRateChanges) {
  EeTimers timers;
  EXPECT_EQ(timers.TimerCountRead(3, kNsPerSecond), 0u);
  u64 now = kNsPerSecond;
  u32 expected = 0xFFF0;
  // The bits above the sixteenth must be dropped.
  timers.TimerCountWrite(3, 0x70000 + expected, now);
  u32 rate = 0;
  for (const u32 ticks_in_4_ms : {589'824u, 36'864u, 2'304u, 62u}) {
    timers.TimerModeWrite(3, kTimerCounts | rate++, now);
    now += 4 * kNsPerMs;
    // The first rate wraps exactly nine times (9 * 65,536 = 589,824) and leaves 65,520; the next
    // ones give 36,848, 39,152 and 39,214.
    expected = (expected + ticks_in_4_ms) % 0x10000;
    EXPECT_EQ(timers.TimerCountRead(3, now), expected);
  }
  EXPECT_EQ(timers.TimersTimeToNextInterrupt(now), kNever);
}

TEST(EeTimers, EveryPromisedInterruptComesThenAndNoSooner) {
  for (const u32 interrupts :
       {kTimerCompareInterrupt | kTimerZeroReturn, +kTimerCompareInterrupt,
        +kTimerOverflowInterrupt, kTimerCompareInterrupt | kTimerOverflowInterrupt}) {
    EeTimers timers;
    u64 now = 5;
    timers.TimerCompWrite(1, 1000, now);
    timers.TimerModeWrite(1, kTimerCounts | k576Khz | interrupts, now);
    for (int round = 0; round < 50; ++round) {
      now += timers.TimersTimeToNextInterrupt(now);
      // Two microseconds are just over one tick of 1.74, so the interrupt may not come even a tick
      // or so early.
      EXPECT_EQ(timers.CatchUp(now - 2 * kNsPerUs), 0b0000) << interrupts;
      EXPECT_EQ(timers.CatchUp(now), 0b0010) << interrupts;
      // Catching up to the same time again must not report it twice.
      EXPECT_EQ(timers.CatchUp(now), 0b0000) << interrupts;
    }
  }
}

TEST(EeTimers, WholeRoundsAreNotMissedAndFlagsClearOnlyWhenWrittenAsOne) {
  EeTimers timers;
  constexpr u32 kMode =
      kTimerCounts | k576Khz | kTimerZeroReturn | kTimerCompareInterrupt | kTimerOverflowInterrupt;
  // Counting 0 to 575 makes a round of 576 ticks, or 1 ms, so a second holds 1000 rounds, reported
  // as one interrupt.
  timers.TimerCompWrite(0, 575, 0);
  timers.TimerModeWrite(0, kMode, 0);
  EXPECT_EQ(timers.TimerCountRead(0, kNsPerSecond), 0u);
  EXPECT_EQ(timers.CatchUp(kNsPerSecond), 0b0001);
  // The overflow flag was not set, and the compare flag, written as zero, stays.
  timers.TimerModeWrite(0, kMode | kTimerOverflowFlag, kNsPerSecond);
  EXPECT_EQ(timers.TimerModeRead(0), kMode | kTimerCompareFlag);
  timers.TimerModeWrite(0, kTimerCompareFlag, kNsPerSecond);
  EXPECT_EQ(timers.TimerModeRead(0), 0u);
}

}  // namespace
}  // namespace ps2host
