#include "lifted/kit/hardware.h"
#include "lifted/system/core/routines.h"

namespace lifted {

namespace {

constexpr u32 kFirstTimerCause = 9;
// The routine steps by 0x2000 from timer 0, not by the timers' own 0x800: only timer 0's words
// land on its registers.
constexpr i32 kRoutineStride = 0x2000;

}  // namespace

i32 SetupTimerInterrupt::Body(u32 timer, u32 mode, u32 compare, InterruptHandler handler) {
  if (timer > 3) return -1;
  const i32 offset = static_cast<i32>(timer) * kRoutineStride;
  *Ptr<u32>((&hw::Timers[0]->mode).address + offset) = mode;
  *Ptr<u32>((&hw::Timers[0]->compare).address + offset) = compare;
  if (timer <= 1) {
    const i32 cause = static_cast<i32>(timer + kFirstTimerCause);
    AddIntcHandler(cause, handler, -1);
    IntcCauseEnable(cause);
  }
  return 0;
}

}  // namespace lifted
