// The IOP's time: microseconds of the emulation clock since the IOP first asked. Any thread.
#pragma once

#include "base/types.h"

namespace ps2host::iop {

inline constexpr u64 kSystemClockHz = 36'864'000;

u64 IopClockMicros();

// Moves the IOP's time on, and no one else's.
void SkipIopTime(u64 micros);

// 36.864 ticks to the microsecond, in lowest terms so that long runs do not overflow.
constexpr u64 MicrosToTicks(u64 micros) { return micros * 4608 / 125; }
constexpr u64 TicksToMicros(u64 ticks) { return ticks / 4608 * 125 + ticks % 4608 * 125 / 4608; }

}  // namespace ps2host::iop
