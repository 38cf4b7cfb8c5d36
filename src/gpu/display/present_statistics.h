// How evenly and how often a display presents. Any thread may call.
#pragma once

#include <mutex>

#include "base/types.h"
#include "gpu/display/display.h"

namespace ps2gpu {

class PresentStatistics {
 public:
  // `shown` is false for a present that the screen refused. Answers the milliseconds since the
  // previous present, 0 for the first.
  double CountPresent(u64 now_ns, bool shown);

  // The intervals since the previous call.
  PresentIntervals TakeIntervals();
  // Measured over half a second at a time; 0 before that.
  double shown_per_second() const;

  void SetRefreshCallback(RefreshCallback callback);

 private:
  struct Sums {
    u64 count = 0;
    double ms = 0;
    double squares = 0;
    double longest_ms = 0;
  };

  mutable std::mutex mutex_;
  u64 last_present_ns_ = 0;
  Sums sums_;
  u64 window_start_ns_ = 0;
  u64 shown_in_window_ = 0;
  double shown_per_second_ = 0;
  RefreshCallback on_refresh_;
};

}  // namespace ps2gpu
