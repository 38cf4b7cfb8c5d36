// The tick clock: the ticks since the last reset are timer 1's count plus 60000 for every compare
// event the interrupt handler has counted.
#include "lifted/kit/hardware.h"
#include "lifted/network/link/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {
const auto& Timer1() { return hw::Timers[1]; }
}  // namespace

i32 LinkClockInterrupt::Body(i32) {
  TickOverflows = TickOverflows + 1;
  Timer1()->mode = Timer1()->mode | kTimerCompareFlag;  // acknowledges the compare event
  return 1;
}

i32 LinkClockReset::Body() {
  TickOverflows = 0;
  Timer1()->count = 0;
  return 1;
}

i32 LinkClockRead::Body() {
  const i32 overflows = TickOverflows;
  const u32 count = Timer1()->count;
  return i32(count + u32(overflows) * u32(kTicksPerCompare));
}

i32 LinkClockInstall::Body() {
  if (ClockHandlerInstalled == 0) {
    ClockHandlerInstalled = 1;
    ClockHandlerId = AddIntcHandler(kTimer1Cause, LinkClockInterrupt, -1);
    IntcCauseEnable(kTimer1Cause);
  }
  Timer1()->count = 0;
  Timer1()->mode = kClockTimerMode;
  Timer1()->compare = kTicksPerCompare;
  TickOverflows = 0;
  return 1;
}

i32 LinkClockRemove::Body() {
  if (ClockHandlerInstalled == 1) {
    ClockHandlerInstalled = 0;
    IntcCauseDisable(kTimer1Cause);
    RemoveIntcHandler(kTimer1Cause, ClockHandlerId);
  }
  Timer1()->count = 0;
  Timer1()->mode = 0;
  Timer1()->compare = 0;
  return 1;
}

i32 LinkClockStart::Body() {
  ClockRunning = 1;
  LinkClockReset();
  return 1;
}

i32 LinkClockStop::Body() {
  ClockRunning = 0;
  LinkClockReset();
  return 1;
}

// Nothing calls it. A period needs at least one compare event, so the wait ends only while the
// handler is installed and the timer runs.
i32 LinkClockWaitPeriod::Body() {
  while (LinkClockRead() <= kTicksPerPeriod - 1) LoopHead(0x2B56B0);
  LinkClockReset();
  return 1;
}

}  // namespace lifted
