/*
 * Models the EE timers without ticking them: each keeps a base count and the time at which it
 * held, and the present count is worked out from the clock. The guest reaches them through the bus
 * handlers that InstallTimers registers. TimersTimeToNextInterrupt tells how long nothing will
 * happen, and CatchUp then sets the flags for what has been passed. The Timer methods take no lock
 * themselves; the EeTimers methods around them hold `mutex_`, as other threads ask too.
 */
#include "runtime/kernel/timers.h"

#include <algorithm>

#include "base/clock.h"
#include "runtime/core/bus.h"
#include "runtime/kernel/state.h"

namespace ps2host {
namespace {

constexpr u32 kTimer0 = 0x10000000;
constexpr u32 kTimerStride = 0x800;
enum TimerRegister : u32 { kCountRegister = 0x00, kModeRegister = 0x10, kCompRegister = 0x20 };

constexpr double kBusClockHz = 147'456'000;
constexpr u32 kFullRange = 0x10000;
constexpr u32 kControlBits = 0x3FF;
constexpr u32 kFlagBits = kTimerCompareFlag | kTimerOverflowFlag;

}  // namespace

// With zero return the count wraps after `comp`, so that wrap is not treated as an overflow.
bool EeTimers::Timer::InterruptsAtOverflow() const {
  return Has(kTimerOverflowInterrupt) && !Has(kTimerZeroReturn);
}

double EeTimers::Timer::RateHz() const {
  constexpr double kRates[] = {kBusClockHz, kBusClockHz / 16, kBusClockHz / 256,
                               kHorizontalBlankHz};
  return kRates[mode & kTimerClockSelect];
}

// The count shows `comp` itself before it returns to zero: 99 gives 100 values, 0 to 99. The sum
// is 32 bits wide, so 0xFFFF gives 0x10000 and the modulo in Count never divides by zero.
u32 EeTimers::Timer::Limit() const { return Has(kTimerZeroReturn) ? comp + 1u : kFullRange; }

u64 EeTimers::Timer::Ticks(u64 now_ns) const {
  // A time before the base would wrap around in the unsigned subtraction, so it counts as no
  // ticks.
  if (!Has(kTimerCounts) || now_ns <= base_ns) return 0;
  return static_cast<u64>(static_cast<double>(now_ns - base_ns) * RateHz() / 1e9);
}

u32 EeTimers::Timer::Count(u64 now_ns) const {
  return static_cast<u32>((base_count + Ticks(now_ns)) % Limit());
}

void EeTimers::Timer::Rebase(u32 count, u64 now_ns) {
  base_count = count;
  base_ns = now_ns;
  // `last_ticks` is measured from `base_ns`, so it has to restart together with it.
  last_ticks = 0;
}

u64 EeTimers::Timer::TimeToInterrupt(u64 now_ns) const {
  if (!Has(kTimerCounts)) return kNever;
  const u32 count = Count(now_ns);
  u64 ticks = kNever;
  // A count already at `comp` has a whole round to go: with both at 100 and no zero return, that
  // is 65536 ticks.
  if (Has(kTimerCompareInterrupt)) ticks = count < comp ? comp - count : Limit() + comp - count;
  if (InterruptsAtOverflow()) ticks = std::min<u64>(ticks, kFullRange - count);
  if (ticks == kNever) return kNever;
  // The conversion rounds down, and the extra nanosecond keeps a sleeper from waking just before
  // the tick. One tick at 576 kHz lasts 1736.1 ns and gives 1737.
  return static_cast<u64>(static_cast<double>(ticks) * 1e9 / RateHz()) + 1;
}

bool EeTimers::Timer::CatchUp(u64 now_ns) {
  // Counts that have not been wrapped, so that whole rounds between two calls are not missed.
  const u64 before = base_count + last_ticks;
  last_ticks = Ticks(now_ns);
  const u64 after = base_count + last_ticks;
  // How often a running total has reached `comp`. With `comp` 100 and the full range, 99 gives 0,
  // 100 gives 1 and 65636 gives 2; a difference between two totals means a hit between them.
  const auto compare_hits = [this](u64 total) {
    return total < comp ? 0 : (total - comp) / Limit() + 1;
  };

  u32 flags = 0;
  if (Has(kTimerCompareInterrupt) && compare_hits(after) != compare_hits(before)) {
    flags |= kTimerCompareFlag;
  }
  if (InterruptsAtOverflow() && after / kFullRange != before / kFullRange) {
    flags |= kTimerOverflowFlag;
  }
  mode |= flags;
  return flags != 0;
}

u32 EeTimers::TimerCountRead(u32 timer, u64 now_ns) const {
  const std::lock_guard lock(mutex_);
  return timers_[timer].Count(now_ns);
}

u32 EeTimers::TimerModeRead(u32 timer) const {
  const std::lock_guard lock(mutex_);
  return timers_[timer].mode;
}

u32 EeTimers::TimerCompRead(u32 timer) const {
  const std::lock_guard lock(mutex_);
  return timers_[timer].comp;
}

void EeTimers::TimerCountWrite(u32 timer, u32 value, u64 now_ns) {
  const std::lock_guard lock(mutex_);
  timers_[timer].Rebase(value % kFullRange, now_ns);
}

void EeTimers::TimerModeWrite(u32 timer, u32 value, u64 now_ns) {
  const std::lock_guard lock(mutex_);
  Timer& written = timers_[timer];
  // Must come before the new mode is stored: the time so far has to be counted at the old rate and
  // limit.
  written.Rebase(written.Count(now_ns), now_ns);
  // Writing 1 to a flag clears it and writing 0 leaves it, so the guest can change the control
  // bits without losing a flag.
  written.mode = (value & kControlBits) | (written.mode & kFlagBits & ~value);
}

void EeTimers::TimerCompWrite(u32 timer, u32 value, u64 now_ns) {
  const std::lock_guard lock(mutex_);
  Timer& written = timers_[timer];
  // Count wraps by the old `comp`, so the base is taken before that changes.
  written.Rebase(written.Count(now_ns), now_ns);
  written.comp = static_cast<u16>(value);
}

u64 EeTimers::TimersTimeToNextInterrupt(u64 now_ns) const {
  const std::lock_guard lock(mutex_);
  u64 nearest_ns = kNever;
  for (const Timer& timer : timers_)
    nearest_ns = std::min(nearest_ns, timer.TimeToInterrupt(now_ns));
  return nearest_ns;
}

std::bitset<EeTimers::kCount> EeTimers::CatchUp(u64 now_ns) {
  const std::lock_guard lock(mutex_);
  std::bitset<kCount> raised;
  for (u32 timer = 0; timer < kCount; ++timer) raised[timer] = timers_[timer].CatchUp(now_ns);
  return raised;
}

void InstallTimers() {
  Bus& bus = GetBus();
  EeTimers* timers = &GetEeKernelState().timers;
  for (u32 timer = 0; timer < EeTimers::kCount; ++timer) {
    const auto on_read = [&](TimerRegister offset, auto read) {
      // The handler outlives this loop, so it copies what it needs. Timer 1's compare register,
      // for example, is at 0x10000000 + 0x800 + 0x20 = 0x10000820.
      bus.SetReadHandler(kTimer0 + timer * kTimerStride + offset, [=](u32, u64) { return read(); });
    };
    const auto on_write = [&](TimerRegister offset, auto write) {
      bus.SetWriteHandler(kTimer0 + timer * kTimerStride + offset, [=](u32, u64 value) {
        (timers->*write)(timer, static_cast<u32>(value), ClockNs());
      });
    };
    on_read(kCountRegister, [=] { return timers->TimerCountRead(timer, ClockNs()); });
    on_read(kModeRegister, [=] { return timers->TimerModeRead(timer); });
    on_read(kCompRegister, [=] { return timers->TimerCompRead(timer); });
    on_write(kCountRegister, &EeTimers::TimerCountWrite);
    on_write(kModeRegister, &EeTimers::TimerModeWrite);
    on_write(kCompRegister, &EeTimers::TimerCompWrite);
  }
}

}  // namespace ps2host
