/*
 * Holds the one timing record that threads share, and the logic behind it: waking sleepers,
 * choosing the blank period and counting unfinished frames.
 */
#include "base/timing.h"

#include <algorithm>

#include "base/clock.h"
#include "platform/wait.h"

namespace ps2host {
namespace {

// Initialised at compile time, so it is ready before any constructor of a static object runs.
constinit TimingControls timing_controls;

}  // namespace

void WakeCounter::Signal() {
  // The count changes before the wake, so a woken waiter finds a new value.
  ++value_;
  platform::WakeAll(value_);
}

void WakeCounter::WaitForChange(u32 seen, u32 timeout_ms) {
  platform::WaitWhileEqual(value_, seen, static_cast<i64>(timeout_ms * kNsPerMs));
}

u64 FrameRateControls::PeriodNs(u32 least_multiplier) const {
  const u32 blanks = std::max(multiplier.load(), least_multiplier);
  // A multiplier of 2 gives 8,341,500 ns; the override plays no part here.
  if (blanks >= 2) return kVblankPeriodNs / blanks;
  const i64 period_ns = period_override_ns;
  return period_ns > 0 ? static_cast<u64>(period_ns) : kVblankPeriodNs;
}

u64 TimingControls::UnfinishedFrames() const {
  const u64 finished = frames_finished;  // First, so that it cannot be ahead of the other.
  return frames_handed - finished;
}

std::optional<RefreshTiming> TimingControls::DisplayRefresh() const {
  const RefreshTimingSource source = refresh_source;
  return source ? source() : std::nullopt;
}

TimingControls& GetTimingControls() { return timing_controls; }

}  // namespace ps2host
