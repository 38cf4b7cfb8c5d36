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

// The calling thread has just rotated itself to the back of its priority's ready queue; returns
// when it is next selected. When the scheduler's pass would have nothing to deliver, does what that
// pass would do without it: runs the thread again in place, or switches straight to the next one.
// A thread that goes on rotating alone only spins until its next preemption point, and outside
// real time the rounds that would end before that point count as done.
void ContinueAfterRotation(GuestThread& thread);

}  // namespace ps2host
