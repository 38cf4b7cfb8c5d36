// How time passes while the guest has nothing to do, or, in virtual time, while it works. For the
// scheduler.
#pragma once

#include "runtime/kernel/guest_thread.h"

namespace ps2host {

// Virtual time counts a television field more exactly than the vertical blank timer does.
inline constexpr u64 kVirtualBlankPeriodNs = 16'683'333;

// No thread is ready: waits, or moves the virtual clock, until something is due, and runs the
// timers and alarms that are. True when a vertical blank is to be delivered.
bool IdleBetweenThreads();

// Real time, with the current thread in an idle loop: sleeps until something is due.
void WaitInIdleLoop();

// Virtual time, at a preemption point: moves the clock by the time that the slice stands for, or to
// the next event when the thread is in an idle loop.
void ChargeVirtualSlice(bool idle);

// The calling thread has just rotated itself to the back of its priority's ready queue. When the
// scheduler would run it again at once, with nothing to deliver first, does what that pass would
// have done and returns true: the thread goes on without a switch. A thread that goes on rotating
// alone only spins until its next preemption point, and the spin costs the host little: in real
// time it sleeps until something is due, and otherwise the rounds that would end before that point
// count as done. False when the thread must give the processor to the scheduler.
bool RotateInPlace(GuestThread& thread);

}  // namespace ps2host
