// The EE's four 16-bit timers. Nothing ticks: a timer remembers its count at one moment of the
// emulation clock, from which every later count follows, and its interrupts are found after the
// fact by CatchUp. The EE thread uses them; the vertical blank timer asks
// TimersTimeToNextInterrupt.
#pragma once

#include <array>
#include <bitset>
#include <mutex>

#include "base/types.h"

namespace ps2host {

enum TimerModeBits : u32 {
  kTimerClockSelect = 0x003,  // CLKS
  kTimerZeroReturn = 0x040,   // ZRET: the count wraps after COMP instead of after 0xFFFF.
  kTimerCounts = 0x080,       // CUE
  kTimerCompareInterrupt = 0x100,
  kTimerOverflowInterrupt = 0x200,
  kTimerCompareFlag = 0x400,  // The two flags are cleared by writing 1.
  kTimerOverflowFlag = 0x800,
};

class EeTimers {
 public:
  static constexpr u32 kCount = 4;

  u32 TimerCountRead(u32 timer, u64 now_ns) const;
  u32 TimerModeRead(u32 timer) const;
  u32 TimerCompRead(u32 timer) const;
  void TimerCountWrite(u32 timer, u32 value, u64 now_ns);
  void TimerModeWrite(u32 timer, u32 value, u64 now_ns);
  void TimerCompWrite(u32 timer, u32 value, u64 now_ns);

  // kNever when no timer can interrupt.
  u64 TimersTimeToNextInterrupt(u64 now_ns) const;

  // Sets the flags for what has happened since the previous call, and returns the timers that
  // interrupt: once each, however often they have come round.
  std::bitset<kCount> CatchUp(u64 now_ns);

 private:
  struct Timer {
    u32 mode = 0;
    u16 comp = 0;
    u32 base_count = 0;  // The count at `base_ns`, the time of the latest write.
    u64 base_ns = 0;
    u64 last_ticks = 0;  // Since `base_ns`, as of the previous catch-up.

    bool Has(u32 bits) const { return (mode & bits) != 0; }
    bool InterruptsAtOverflow() const;
    double RateHz() const;
    u32 Limit() const;
    u64 Ticks(u64 now_ns) const;
    u32 Count(u64 now_ns) const;
    void Rebase(u32 count, u64 now_ns);
    u64 TimeToInterrupt(u64 now_ns) const;
    bool CatchUp(u64 now_ns);
  };

  mutable std::mutex mutex_;
  std::array<Timer, kCount> timers_;
};

// Installs COUNT, MODE and COMP of the kernel's timers on the bus.
void InstallTimers();

}  // namespace ps2host
