// The tick clock on the console's timer 1, in virtual time.

#include "lifted/kit/hardware.h"
#include "lifted/network/link/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

// The test bodies go through Run, where the timer's count advances in virtual time. The clock
// joins that count with TickOverflows, which its interrupt handler raises at each compare event,
// so the tests compare the two parts with the reading.
class TickClock : public RuntimeTest {
 public:
  static const auto& Timer1() { return hw::Timers[1]; }
};

TEST_F(TickClock, TheReadingIsTheCountPlusSixtyThousandForEveryCompareEvent) {
  Run([&] {
    EXPECT_EQ(LinkClockInstall(), 1);
    // Only the low ten bits are compared; the timer's compare and overflow flags lie above them
    // and change as it runs.
    EXPECT_EQ(Timer1()->mode & 0x3FF, kClockTimerMode & 0x3FF);
    EXPECT_EQ(Timer1()->compare, u32(kTicksPerCompare));
    i32 previous = 0;
    // Three compare events take the reading across several wraps of the count. With two overflows
    // and a count of 150 it must be 120150, never falling back at a wrap.
    while (TickOverflows < 3) {
      // This is the preemption point where the interrupt can come in; without it TickOverflows
      // would not rise and the loop would not end.
      LoopHead();
      const i32 overflows = TickOverflows;
      const i32 count = i32(Timer1()->count);
      const i32 reading = LinkClockRead();
      // No interrupt comes between two loads without a preemption point.
      EXPECT_EQ(reading, overflows * kTicksPerCompare + count);
      EXPECT_LT(count, kTicksPerCompare);
      EXPECT_GE(reading, previous);
      previous = reading;
    }
    LinkClockReset();
    EXPECT_EQ(TickOverflows, 0);
    // The timer goes on counting after the reset, so the reading is only bounded, not expected to
    // be 0.
    EXPECT_LT(LinkClockRead(), kTicksPerCompare);
  });
}

TEST_F(TickClock, AWaitForAPeriodEndsAfterItsTicksAndRestartsTheClock) {
  Run([&] {
    LinkClockInstall();
    LinkClockReset();
    EXPECT_EQ(LinkClockWaitPeriod(), 1);
    EXPECT_EQ(TickOverflows, 0);
    EXPECT_LT(LinkClockRead(), kTicksPerCompare);
  });
}

TEST_F(TickClock, InstallingTwiceAddsOneHandlerAndRemovalStopsTheTimer) {
  // The id 7 must come back in the removal, which shows that the installed handler's id was kept.
  const auto& adds = Stub(AddIntcHandler, [](i32, InterruptHandler, i32) { return 7; });
  const auto& removes = Stub(RemoveIntcHandler);
  const auto& enables = Stub(IntcCauseEnable);
  const auto& disables = Stub(IntcCauseDisable);
  Run([&] {
    LinkClockInstall();
    // A second install registers nothing but still resets the overflow count.
    TickOverflows = 5;
    LinkClockInstall();
    EXPECT_EQ(TickOverflows, 0);
    EXPECT_THAT(adds, ElementsAre(FieldsAre(kTimer1Cause, LinkClockInterrupt, -1)));
    EXPECT_THAT(enables, ElementsAre(FieldsAre(kTimer1Cause)));
    EXPECT_EQ(ClockHandlerId, 7);

    TickOverflows = 2;
    EXPECT_EQ(LinkClockRemove(), 1);
    EXPECT_THAT(disables, ElementsAre(FieldsAre(kTimer1Cause)));
    EXPECT_THAT(removes, ElementsAre(FieldsAre(kTimer1Cause, 7)));
    EXPECT_EQ(Timer1()->mode, 0u);
    EXPECT_EQ(Timer1()->compare, 0u);
    // Removal clears the timer registers, not the overflow count.
    EXPECT_EQ(TickOverflows, 2);

    // Not installed, or a flag that is neither 0 nor 1: the timer stops, no handler goes.
    ClockHandlerInstalled = 2;
    LinkClockRemove();
    EXPECT_EQ(removes.size(), 1u);
    EXPECT_EQ(ClockHandlerInstalled, 2);
  });
}

TEST_F(TickClock, TheHandlerCountsAndAcknowledgesTheCompareEvent) {
  Run([&] {
    Timer1()->mode = 0x1C1;
    TickOverflows = 4;
    // Called directly, so the count rises by exactly one.
    EXPECT_EQ(LinkClockInterrupt(kTimer1Cause), 1);
    EXPECT_EQ(TickOverflows, 5);
  });
}

TEST_F(TickClock, StartAndStopRaiseAndLowerTheRunningFlagAndReset) {
  Run([&] {
    TickOverflows = 3;
    EXPECT_EQ(LinkClockStart(), 1);
    EXPECT_EQ(ClockRunning, 1);
    EXPECT_EQ(TickOverflows, 0);
    // Raised again so that the stop's own reset can be seen.
    TickOverflows = 3;
    EXPECT_EQ(LinkClockStop(), 1);
    EXPECT_EQ(ClockRunning, 0);
    EXPECT_EQ(TickOverflows, 0);
  });
}

}  // namespace
}  // namespace lifted
