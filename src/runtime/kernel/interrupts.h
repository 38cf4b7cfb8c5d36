// Interrupt delivery. The game's handlers run as guest code in a context of their own, on whatever
// fiber is running, and only at the points where the scheduler or a device calls in here: never in
// the middle of translated code. For the EE thread.
#pragma once

#include "base/types.h"

namespace ps2host {

struct InterruptSource;

enum IntcCause : u32 {
  kIntcVblankStart = 2,
  kIntcVblankEnd = 3,
  kIntcTimer0 = 9,  // T1 to T3 follow.
};

// Runs every handler of the cause, in the order of registration. False when there was none.
bool RunInterruptHandlers(const InterruptSource& source, u32 cause);

// Latches the cause in INTC_STAT and, when it is enabled, runs its handlers now.
void RaiseIntcInterrupt(u32 cause);

// Marks a channel's interrupt pending; the running thread stops at its next basic block for it.
void RaiseDmacInterrupt(u32 channel);
// Runs the channel's handlers now, or remembers the completion while its interrupt is disabled.
void DeliverDmacInterrupt(u32 channel);

// Delivers the transfers from the IOP that are due, then the pending DMAC interrupts.
void DeliverTransfers();
// Outside handlers, delivers a due transfer from the IOP at once when no other is queued.
void DeliverLoneSif0Transfer();

// Raises the interrupts that the EE timers have come to since the previous call.
void TimersCatchUp();
void RunDueAlarms();
// Both of the above.
void RunTimerEvents();

// Gives the IOP its turn.
void RunIop(u64 budget);

// Installs INTC_STAT on the bus.
void InstallIntc();

}  // namespace ps2host
