// Measures the screen's refresh. A thread wakes at each vertical blank, a little late and never by
// the same amount; a line fitted through those times gives the grid much more exactly than any one
// of them. Times are nanoseconds on the monotonic clock.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

#include "base/timing.h"
#include "base/types.h"

namespace ps2gpu {

// The least-squares line of time over blank number through the latest blanks.
class RefreshFit {
 public:
  // `expected_period_ns` follows from the screen's nominal rate; 0 when that is not known.
  void Add(u64 time_ns, double expected_period_ns);

  // Nothing while the fit is young, noisy or stale.
  std::optional<ps2host::RefreshTiming> Timing(u64 now_ns) const;

 private:
  struct Sample {
    double index;
    double time_ns;  // Since the first blank.
  };

  bool Settled() const;
  double Predict(double index) const { return index * period_ns_ + offset_ns_; }
  void Restart(u64 time_ns);
  void Refit();

  std::deque<Sample> samples_;
  u64 first_ns_ = 0;
  u64 last_ns_ = 0;
  double last_index_ = 0;
  int misses_ = 0;
  double period_ns_ = 0;
  double offset_ns_ = 0;
  double deviation_ns_ = 0;
};

// Shared between a display and its watch thread, which may outlive the display. Any thread.
class VblankWatch {
 public:
  void AddBlank(u64 time_ns);
  // The window is on another screen now.
  void Reset();
  std::optional<ps2host::RefreshTiming> Timing(u64 now_ns) const;

  float refresh_rate() const { return refresh_rate_; }
  void set_refresh_rate(float hz) { refresh_rate_ = hz; }
  bool stopped() const { return stopped_; }
  void Stop() { stopped_ = true; }

 private:
  mutable std::mutex mutex_;
  RefreshFit fit_;
  std::atomic<float> refresh_rate_{0};
  std::atomic<bool> stopped_{false};
};

}  // namespace ps2gpu
