// The scheduler, which runs every guest thread as a fiber of the EE thread and, between their
// slices, delivers what the console would deliver asynchronously. For the EE thread, except where
// a function says otherwise.
#pragma once

#include <limits>
#include <string>

#include "runtime/core/context.h"

namespace ps2host {

// The slice of a run in real time.
inline constexpr i64 kUnlimitedSlice = std::numeric_limits<i64>::max();

// Runs the guest from `entry`. Only an exception ends it: GuestExit once the main thread has ended
// and no other is ready, Unimplemented for a deadlock, lifted::Abort after AbortRun or when a
// limited slice runs out, and whatever guest code throws.
[[noreturn]] void ScheduleGuestThreads(const lifted::Context& initial, u32 entry, i64 slice);

// What the preemption point calls while the scheduler runs.
void SchedulerHook(lifted::Context& ctx, u32 pc);

// Names a loop in which the guest only waits for an interrupt: at its preemption point the host
// sleeps, or virtual time jumps, until something is due.
void AddIdlePc(u32 pc);

// The guest begins to wait for a blank: counts up TimingControls::idle_waits, which the caller
// counts down afterwards, and in real time sends the thread to its next preemption point.
void RequestPreemption();

// Sends the current thread to its next preemption point without costing it any of its slice.
void ArmImmediatePreemption();

// For a call that the current thread makes to a server that nothing serves: whether its answer
// should wait for the next vertical blank, as the thread would otherwise keep the threads below it
// from running for ever. That is so once it has made more than this many such calls in a row while
// a thread below it was ready, with no blank and no run of those threads between, whatever calls
// other threads made meanwhile: far more than a frame of the game makes to such servers.
inline constexpr u32 kUnservedCallsInARow = 16;
bool UnservedCallerStarvesOthers();

// Makes the guest stop at its next preemption point, with lifted::Abort. Any thread.
void AbortRun();

// The thread section of the host report.
std::string ThreadReport();

}  // namespace ps2host
