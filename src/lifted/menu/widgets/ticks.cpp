// Elapsed time in ticks of timer 0: its 16-bit count below, and above it the periods that the
// timer's interrupt counts each time the timer restarts after 60000 counts.
#include "lifted/kit/hardware.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted {

// Nothing in the game installs this handler; it does its part whenever it is run.
i32 TickCounterInterruptHandler::Body() {
  const i32 periods = TickOverflowCount + 1;
  TickOverflowCount = periods;
  // Writing the mode back as read clears a set overflow flag too.
  hw::Timers[0]->mode = hw::Timers[0]->mode | kTimerEqualFlag;
  return periods;
}

void ResetTickCounter::Body() {
  TickOverflowCount = 0;
  hw::Timers[0]->count = 0;
}

// The product and the sum wrap at 32 bits: from 35792 periods on the value is negative.
i32 ReadTickCounter::Body() {
  const i32 periods = TickOverflowCount;
  const u32 count = hw::Timers[0]->count;
  return static_cast<i32>(count + static_cast<u32>(periods) * kTimerCountsPerPeriod);
}

}  // namespace lifted
