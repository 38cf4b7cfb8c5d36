/*
 * Runs VblankTimer on a thread of its own, against the host's clock, and sees to its start and
 * end. The thread loops over Pass until Stopping. A stop is a flag and a wake signal, after which
 * StopVblankTimerThread joins without a time limit, while LeaveVblankTimerThread waits for a
 * bounded time and may detach. `timer_started` is never reset, so a stopped timer is not started
 * again.
 */
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/clock.h"
#include "base/threads.h"
#include "platform/scheduling.h"
#include "runtime/core/exceptions.h"
#include "runtime/kernel/hooks.h"
#include "runtime/kernel/state.h"
#include "runtime/kernel/timing/vblank_timer.h"
#include "runtime/kernel/vif1/worker.h"

namespace ps2host {
namespace {

// A sleep can overshoot by about this much, so where a processor is free the rest is polled.
constexpr u64 kSpinNs = 700 * kNsPerUs;

std::mutex timer_mutex;  // Guards `timer_thread` and `timer_started`.
std::thread timer_thread;
bool timer_started = false;
std::atomic<bool> stop_requested{false};
std::atomic<bool> timer_ended{false};

bool Stopping() { return stop_requested || GetEeKernelState().abort; }

class HostTime final : public TimeSource {
 public:
  u64 Now() override { return MonotonicNanoseconds(); }

  void WaitUntil(u64 deadline_ns) override {
    HighResolutionWaitUntil(static_cast<i64>(deadline_ns));
  }

  void WaitPreciselyUntil(u64 deadline_ns) override {
    if (!ShouldSpin()) return WaitUntil(deadline_ns);
    // With 16 ms to go, this sleeps for 15.3 ms and yields through the last 0.7 ms, where a stop
    // cuts the wait short.
    WaitUntil(deadline_ns - kSpinNs);
    while (Now() < deadline_ns && !Stopping()) std::this_thread::yield();
  }

  void SleepOneMillisecond() override { PreciseSleepMs(1); }
};

void VblankTimerThread() {
  RegisterThread("vertical blank timer");
  platform::UnthrottleThisThread();
  platform::SetThisThreadPriority(platform::ThreadPriority::kTimeCritical);

  HostTime time;
  VblankTimer timer(GetEeKernelState(), GetTimingControls(), time);
  while (!Stopping()) timer.Pass();
  // The thread's last act: std::thread has no join with a time limit, so LeaveVblankTimerThread
  // polls this instead.
  timer_ended = true;
}

void RequestStop() {
  stop_requested = true;
  GetTimingControls().wake.Signal();
}

void StartVblankTimerThread() {
  const std::lock_guard lock(timer_mutex);
  if (timer_started) return;
  try {
    timer_thread = std::thread(VblankTimerThread);
  } catch (const std::system_error& error) {
    throw Unimplemented{std::string("cannot start the vertical blank timer: ") + error.what()};
  }
  timer_started = true;
  // Destroying a std::thread that is still joinable calls std::terminate, so the exit handler
  // joins it first.
  std::atexit(StopVblankTimerThread);
}

}  // namespace

void SetupEmulationThreadTiming() {
  platform::UnthrottleProcess();
  platform::UnthrottleThisThread();
  platform::SetThisThreadPriority(platform::ThreadPriority::kHighest);
  StartVblankTimerThread();
  GetKernelHooks().start_vif1_worker();
}

void StopVblankTimerThread() {
  const std::lock_guard lock(timer_mutex);
  RequestStop();
  if (timer_thread.joinable()) timer_thread.join();
}

void LeaveVblankTimerThread(std::chrono::milliseconds wait) {
  // Only tried, because StopVblankTimerThread holds the mutex for the whole of its join.
  const std::unique_lock lock(timer_mutex, std::try_to_lock);
  if (!lock.owns_lock() || !timer_thread.joinable()) return;
  RequestStop();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (!timer_ended && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (timer_ended) {
    timer_thread.join();
  } else {
    // A detached thread is no longer joinable, so a later stop does not wait for it.
    timer_thread.detach();
  }
}

void LeaveEmulationThreads(std::chrono::milliseconds wait) {
  LeaveVif1Worker(wait);
  LeaveVblankTimerThread(wait);
}

}  // namespace ps2host
