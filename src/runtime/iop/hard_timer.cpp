#include "runtime/iop/hard_timer.h"

#include <algorithm>

#include "runtime/iop/clock.h"

namespace ps2host::iop {
namespace {

// A timer further behind than this starts afresh, so that a pause is not replayed in a burst.
constexpr u64 kLongestCatchUpMicros = 100'000;

double TicksPerSecond(u32 source) {
  if (source & kHorizontalBlank) return 15'734.25;
  if (source & kPixelClock) return 13'500'000.0;
  return kSystemClockHz;
}

u32 SourceOfMode(const TimerHardware& hardware, u32 mode) {
  const u32 external = hardware.sources & (kPixelClock | kHorizontalBlank);
  return (mode & HardTimer::kExternalSource) && external != 0 ? external : kSystemClock;
}

u32 PrescaleOfMode(const TimerHardware& hardware, u32 mode) {
  constexpr std::array<u32, 4> kWidePrescales{1, 8, 16, 256};
  switch (hardware.largest_prescale) {
    case 8: return (mode & HardTimer::kDivideByEight) ? 8 : 1;
    case 256: return kWidePrescales[(mode >> 13) & 3];
    default: return 1;
  }
}

}  // namespace

u64 HardTimer::Period(u64 ticks) const {
  // Any prescale can be set up, and the period must still fit when it is added to a time.
  constexpr double kLongest = 1e18;
  const double micros = static_cast<double>(ticks) * prescale * 1e6 / TicksPerSecond(source);
  return static_cast<u64>(std::clamp(micros, 1.0, kLongest));
}

void HardTimer::SetMode(u32 new_mode, u64 now) {
  mode = new_mode & kWritableMode;
  source = SourceOfMode(Hardware(), mode);
  prescale = PrescaleOfMode(Hardware(), mode);
  status = 0;
  fired = false;
  start = now;
  if (mode != 0) due = now + ComparePeriod();
}

void HardTimer::SetCompare(u32 new_compare, u64 now) {
  compare = Hardware().width == 16 ? new_compare & 0xFFFF : new_compare;
  if (mode == 0) return;
  due = start + ComparePeriod();
  // The counter has passed the new value and meets it again only after wrapping.
  if (due < now) due += ((now - due) / WrapPeriod() + 1) * WrapPeriod();
}

void HardTimer::RearmHandler(u32 ticks, u64 now) {
  compare = ticks;
  due += Period(ticks);
  if (due + kLongestCatchUpMicros < now) due = now;
}

bool HardTimer::ReachCompare(u64 now) {
  status |= kCompareReached;
  const bool interrupts = (mode & kInterruptOnCompare) && ((mode & kInterruptRepeats) || !fired);
  if (interrupts) fired = true;

  if (mode & kResetOnCompare) {
    start = due;
    due += ComparePeriod();
  } else {
    due += WrapPeriod();
  }
  if (due + kLongestCatchUpMicros < now) {
    start = now;
    due = now + ComparePeriod();
  }
  return interrupts;
}

}  // namespace ps2host::iop
