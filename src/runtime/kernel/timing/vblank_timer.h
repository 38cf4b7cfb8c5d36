// The vertical blank timer: in a real-time run, the thread that makes blanks and timer events due
// and forces the running guest thread to its next preemption point, where the EE takes them.
#pragma once

#include <atomic>
#include <chrono>

#include "base/timing.h"
#include "runtime/kernel/timing/refresh_lock.h"

namespace ps2host {

struct EeKernelState;

// How the timer sees and passes monotonic time. Tests simulate it.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual u64 Now() = 0;
  virtual void WaitUntil(u64 deadline_ns) = 0;
  // The same for a deadline that must be met to the microsecond, at a cost in processor time.
  virtual void WaitPreciselyUntil(u64 deadline_ns) = 0;
  virtual void SleepOneMillisecond() = 0;
};

class VblankTimer {
 public:
  VblankTimer(EeKernelState& kernel, TimingControls& timing, TimeSource& time);

  // Waits for the next blank or event, or a short while when the EE needs prodding, and signals it.
  void Pass();

 private:
  void FollowFrameRate(u64 now);
  u64 NextEventTime(u64 now) const;
  bool WorkPending() const;
  void Blank(u64 now);
  u64 NextPeriod();
  bool LockWanted();
  void StartAfresh(u64 now);
  void EndPass(bool preempt);

  EeKernelState& kernel_;
  TimingControls& timing_;
  TimeSource& time_;

  u64 next_blank_ns_;
  u64 period_ns_;  // As of the previous pass, like `unlocked_`.
  bool unlocked_ = false;

  RefreshLock lock_;
  bool lock_setting_ = false;
  u32 blanks_since_start_ = 0;
};

// Readies the calling thread, the EE's, for running in real time, and starts the threads that work
// beside it: the vertical blank timer (once in a process) and the VIF1 worker.
void SetupEmulationThreadTiming();

// Ends the timer's thread and waits for it, at the end of a run. It also runs when the process
// exits by way of exit(). Later calls do nothing.
void StopVblankTimerThread();

// For a process that is about to end at once, from any thread: asks the timer's thread to end, and
// joins it if it ends within `wait`, else lets it go, so that the caller never waits longer. It
// does nothing while another thread is starting or stopping the timer.
void LeaveVblankTimerThread(std::chrono::milliseconds wait);

// For a process that is about to end at once, from any thread: leaves both threads that
// SetupEmulationThreadTiming starts, the VIF1 worker (LeaveVif1Worker) and then the timer's,
// waiting at most `wait` for each.
void LeaveEmulationThreads(std::chrono::milliseconds wait);

}  // namespace ps2host
