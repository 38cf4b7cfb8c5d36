// The IOP's six hardware timers. None counts ticks: each keeps the time of its next event.
#pragma once

#include <array>

#include "base/types.h"
#include "runtime/iop/objects.h"

namespace ps2host::iop {

enum ClockSource : u32 { kSystemClock = 1, kPixelClock = 2, kHorizontalBlank = 4 };

// What one timer of the chip can do.
struct TimerHardware {
  u32 sources;
  u8 width;
  u32 largest_prescale;
  u32 register_address;
  u32 interrupt_line;
};

inline constexpr std::array<TimerHardware, 6> HardwareTimerTable{{
    {0xB, 16, 1, 0xBF801100, 4},
    {0xD, 16, 1, 0xBF801110, 5},
    {0x1, 16, 8, 0xBF801120, 6},
    {0x5, 32, 1, 0xBF801480, 14},
    {0x1, 32, 256, 0xBF801490, 15},
    {0x1, 32, 256, 0xBF8014A0, 16},
}};

// With a handler, a running timer calls it. Without one, a timer whose mode is not 0 latches its
// status and raises its interrupt line.
struct HardTimer {
  // Mode and status bits.
  static constexpr u32 kResetOnCompare = 0x008;
  static constexpr u32 kInterruptOnCompare = 0x010;
  static constexpr u32 kInterruptRepeats = 0x040;
  static constexpr u32 kExternalSource = 0x100;
  static constexpr u32 kDivideByEight = 0x200;
  static constexpr u32 kNoInterruptRequest = 0x400;
  static constexpr u32 kCompareReached = 0x800;
  static constexpr u32 kWritableMode = 0xE3FF;

  const TimerHardware& Hardware() const { return HardwareTimerTable[index]; }
  // The microseconds that `ticks` take, at least 1.
  u64 Period(u64 ticks) const;

  void SetMode(u32 new_mode, u64 now);
  void SetCompare(u32 new_compare, u64 now);
  // Moves the due time on after the handler asked to run again in `ticks`.
  void RearmHandler(u32 ticks, u64 now);
  // Passes the due time of a timer without a handler. True when that raises its interrupt.
  bool ReachCompare(u64 now);

  u32 index = 0;
  u32 source = kSystemClock;
  u32 prescale = 1;
  u32 compare = 0;
  Callback handler;
  bool running = false;
  u64 due = 0;
  u32 mode = 0;
  u32 status = 0;
  bool fired = false;
  u64 start = 0;  // when the counter last left 0

 private:
  u64 WrapPeriod() const { return Period(u64{1} << Hardware().width); }
  u64 ComparePeriod() const { return compare != 0 ? Period(compare) : WrapPeriod(); }
};

}  // namespace ps2host::iop
