// The link library: the versus connection over the console's own link, with its tick clock, its
// receive worker and its packet exchange. It shares the manager's queues and session.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/network/comm/routines.h"

namespace lifted {

// ---- The tick clock: timer 1 at a sixteenth of the bus clock, returning to 0 at every compare
// event, which the interrupt handler counts.
inline constexpr i32 kTicksPerCompare = 60000;
inline constexpr i32 kTicksPerPeriod = 78125;  // one exchange period
inline constexpr u32 kClockTimerMode = 0x5C1;  // bus / 16, zero return, counting, compare interrupt
inline constexpr u32 kTimerCompareFlag = 0x400;
inline constexpr i32 kTimer1Cause = 10;
GLOBAL(0x49F98C, TickOverflows, i32);
GLOBAL(0x49F990, ClockHandlerInstalled, i32);
GLOBAL(0x1D4F350, ClockHandlerId, i32);

#include "lifted/network/link/routines.def"

}  // namespace lifted
