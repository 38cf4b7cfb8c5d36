// How the system schedules this process and the calling thread. The setters are requests: where
// the system refuses them, or has no such thing, they do nothing.
#pragma once

namespace platform {

enum class ThreadPriority { kBelowNormal, kNormal, kAboveNormal, kHighest, kTimeCritical };

void SetThisThreadPriority(ThreadPriority priority);

// Keeps power saving from slowing the calling thread or delaying its timers.
void UnthrottleThisThread();

// The same for the process, whose sleeps and time-outs also become exact to a millisecond.
void UnthrottleProcess();

// The processors on which this process may run.
unsigned UsableProcessorCount();

// Lets another thread that is ready to run have the processor, if there is one.
void YieldThisThread();

}  // namespace platform
