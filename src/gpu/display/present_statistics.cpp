/*
 * Measures the time between presents and the rate of those shown. CountPresent feeds two separate
 * tallies: sums that TakeIntervals turns into mean and deviation and then clears, and a count that
 * becomes a rate every half second.
 */
#include "gpu/display/present_statistics.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ps2gpu {
namespace {

constexpr double kRateWindowSeconds = 0.5;

}  // namespace

double PresentStatistics::CountPresent(u64 now_ns, bool shown) {
  std::lock_guard lock(mutex_);
  double interval_ms = 0;
  // A stored time of 0 means that there was no present yet, so the first one adds no interval.
  if (const u64 last_ns = std::exchange(last_present_ns_, now_ns); last_ns != 0) {
    interval_ms = static_cast<double>(now_ns - last_ns) / 1e6;
    sums_ = {sums_.count + 1, sums_.ms + interval_ms, sums_.squares + interval_ms * interval_ms,
             std::max(sums_.longest_ms, interval_ms)};
  }

  if (shown) ++shown_in_window_;
  // The callback runs with the mutex held, so it must not call back into this object.
  if (shown && on_refresh_) on_refresh_(now_ns);

  const bool first = window_start_ns_ == 0;
  const double seconds = static_cast<double>(now_ns - window_start_ns_) / 1e9;
  // The first present only opens the window and is not counted in it. After that, 30 shown in 0.5
  // seconds give a rate of 60.
  if (first || seconds >= kRateWindowSeconds) {
    shown_per_second_ = first ? 0 : static_cast<double>(shown_in_window_) / seconds;
    shown_in_window_ = 0;
    window_start_ns_ = now_ns;
  }
  return interval_ms;
}

PresentIntervals PresentStatistics::TakeIntervals() {
  std::lock_guard lock(mutex_);
  const Sums sums = std::exchange(sums_, {});
  if (sums.count == 0) return {};
  const double mean = sums.ms / static_cast<double>(sums.count);
  // The mean of the squares less the square of the mean. With nearly equal intervals rounding can
  // make it slightly negative, hence the limit before the square root.
  const double variance = sums.squares / static_cast<double>(sums.count) - mean * mean;
  return {sums.count, mean, std::sqrt(std::max(variance, 0.0)), sums.longest_ms};
}

double PresentStatistics::shown_per_second() const {
  std::lock_guard lock(mutex_);
  return shown_per_second_;
}

void PresentStatistics::SetRefreshCallback(RefreshCallback callback) {
  std::lock_guard lock(mutex_);
  on_refresh_ = std::move(callback);
}

}  // namespace ps2gpu
