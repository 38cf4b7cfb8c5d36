// Enforces a run's time limit from a thread of its own. At the limit it asks the guest to stop,
// which ends the run in the usual way. A run that is still going after the grace period is looping
// in host code, where no preemption check can be reached: the watchdog then reports what it can
// and ends the process.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ps2host {

class StuckWatchdog {
 public:
  explicit StuckWatchdog(std::chrono::seconds limit,
                         std::chrono::seconds grace = std::chrono::seconds(20));
  // Returns at once, whatever is left of the limit.
  ~StuckWatchdog();

  bool TimedOut() const { return timed_out_; }

 private:
  void Watch(std::chrono::seconds limit, std::chrono::seconds grace);
  bool StoppedWithin(std::chrono::seconds time);

  std::atomic<bool> timed_out_ = false;
  std::mutex mutex_;
  std::condition_variable stop_requested_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace ps2host
