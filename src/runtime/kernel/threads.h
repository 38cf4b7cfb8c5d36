// Guest threads: their creation, the ready queue, and the switches between their fibers and the
// scheduler's. For the EE thread.
#pragma once

#include "runtime/kernel/guest_thread.h"

namespace ps2host {

// A dormant thread with the next id.
GuestThread& CreateGuestThread();
GuestThread* FindGuestThread(u32 id);

// Makes a dormant thread ready to run from its entry, with these registers and a new fiber.
void StartGuestThread(GuestThread& thread, const lifted::Context& registers);

// Stops a thread that is not running where it is and makes it dormant, to be started again from
// its entry. Its fiber's stack is freed without unwinding.
void TerminateGuestThread(GuestThread& thread);
// Frees a dormant thread's record; its id is never given again.
void DeleteGuestThread(GuestThread& thread);

// Queues the thread behind the ready threads of its priority.
void MakeThreadReady(GuestThread& thread);

// The most urgent thread that can run; among equals, the one that has been ready longest.
GuestThread* BestReadyThread();
// The same among the threads that wait on a semaphore, suspended or not.
GuestThread* BestWaitingThread(u32 semaphore);

// From the scheduler's fiber: runs the thread until it gives the processor back.
void SwitchToGuestThread(GuestThread& thread);

// From the fiber of `from`, which is running or has just been made ready: runs `next` as the
// scheduler would after a pass with nothing to deliver, and returns when `from` is next selected.
// The scheduler's fiber, which waits in a switch to some thread, needs no word: whichever thread
// gives the processor back to it, it goes on alike.
void SwitchBetweenGuestThreads(GuestThread& from, GuestThread& next);

// These three return when the current thread is next selected. They do nothing in an interrupt
// handler or without a current thread.
void YieldToScheduler();
void PreemptIfBetter(const GuestThread& thread);
void PreemptIfBetterReady();

const char* ThreadStateName(ThreadState state);

}  // namespace ps2host
