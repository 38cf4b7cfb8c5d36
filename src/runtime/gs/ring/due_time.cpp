/*
 * Plans when a picture is shown, as its blank plus a target delay that follows the slowest of the
 * recent pictures. Plan first feeds the picture's own delay into the history, then spaces the
 * result from the last due time and, if a refresh is known, moves it to mid-refresh. The planner
 * carries state from picture to picture, so each picture should be planned once and in order.
 */
#include "runtime/gs/ring/due_time.h"

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "base/profile.h"

namespace ps2host {
namespace {

constexpr u64 kLongestDelayNs = 25 * kNsPerMs;
constexpr u64 kUsualShortestDelayNs = 6 * kNsPerMs;
constexpr u64 kHeadroomNs = 500 * kNsPerUs;
constexpr u64 kFallPerFrameNs = 250 * kNsPerUs;

}  // namespace

u64 DueTimePlanner::Plan(const Picture& picture) {
  // The first call also lands here, since the period starts at 0.
  if (picture.period_ns != period_ns_) {
    *this = {};
    period_ns_ = picture.period_ns;
  }
  const u64 now = picture.now_ns;
  // Without a usable blank there is no delay to measure, so the history, the target and the last
  // due time stay untouched.
  if (picture.blank_ns == 0 || picture.blank_ns > now) return now;

  const u64 delay = now - picture.blank_ns;
  AppendTraceInstant("frame's delay (us)", now, delay / kNsPerUs);
  UpdateTarget(delay);

  u64 due = SpaceFromLast(std::max(picture.blank_ns + target_ns_, now), now);
  if (due > now && picture.refresh && picture.refresh->period_ns > 0)
    due = AlignToRefresh(due, picture);
  last_due_ns_ = due;
  AppendTraceInstant("due after its blank (us)", now, (due - picture.blank_ns) / kNsPerUs);
  return due;
}

// A millisecond short of the second blank after the picture's own.
u64 DueTimePlanner::LongestDelay() const {
  return std::min(std::max(2 * period_ns_, kNsPerMs) - kNsPerMs, kLongestDelayNs);
}

// The target rises at once and falls slowly.
void DueTimePlanner::UpdateTarget(u64 delay_ns) {
  delays_ns_[next_delay_] = delay_ns;
  next_delay_ = (next_delay_ + 1) % kHistory;

  const u64 shortest = std::min({period_ns_ * 3 / 4, LongestDelay(), kUsualShortestDelayNs});
  const u64 wanted =
      std::clamp(std::ranges::max(delays_ns_) + kHeadroomNs, shortest, LongestDelay());
  // With a target of 12 ms and 9.5 ms wanted, the next target is 11.75 ms.
  target_ns_ = wanted + kFallPerFrameNs < target_ns_ ? target_ns_ - kFallPerFrameNs : wanted;
}

// Two pictures that come in a burst are shown half a period apart.
u64 DueTimePlanner::SpaceFromLast(u64 due_ns, u64 now_ns) const {
  if (last_due_ns_ == 0 || now_ns >= last_due_ns_ + period_ns_) return due_ns;
  return std::max(due_ns, last_due_ns_ + period_ns_ / 2);
}

// Midway between two refreshes, jitter cannot change the refresh that shows the picture.
u64 DueTimePlanner::AlignToRefresh(u64 due_ns, const Picture& picture) const {
  const double refresh = picture.refresh->period_ns;
  const auto since = static_cast<i64>(due_ns - picture.refresh->last_refresh_ns);
  double phase = std::fmod(static_cast<double>(since), refresh);
  // A due time before the last refresh gives a negative remainder.
  if (phase < 0) phase += refresh;

  // With a 10 ms refresh, phase 3 moves on by 2 ms, but phase 7 by 8 ms to the next middle.
  const double to_middle = (phase <= refresh / 2 ? 0.5 : 1.5) * refresh - phase;
  i64 delay = static_cast<i64>(due_ns - picture.blank_ns) + static_cast<i64>(to_middle);
  if (delay > static_cast<i64>(LongestDelay())) delay -= static_cast<i64>(refresh);
  return std::max(picture.blank_ns + std::max<i64>(delay, 0), picture.now_ns);
}

}  // namespace ps2host
