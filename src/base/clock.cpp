#include "base/clock.h"

#include <algorithm>
#include <limits>

#include "base/switches.h"
#include "platform/scheduling.h"
#include "platform/wait.h"

namespace ps2host {
namespace {

constinit EmulationClock emulation_clock;

}  // namespace

u64 MonotonicNanoseconds() { return static_cast<u64>(platform::MonotonicNs()); }

void EmulationClock::Start(bool virtual_time) {
  virtual_ns_ = kVirtualStartNs;
  virtual_ = virtual_time;
}

u64 EmulationClock::Now() const {
  return virtual_ ? virtual_ns_.load() : MonotonicNanoseconds() - epoch_ns_;
}

void EmulationClock::SwitchToRealTime() {
  if (!virtual_) return;
  epoch_ns_ = MonotonicNanoseconds() - virtual_ns_;  // First, for a reader on another thread.
  virtual_ = false;
}

EmulationClock& GetEmulationClock() { return emulation_clock; }

void PreciseSleepMs(i64 milliseconds) {
  constexpr auto kNs = static_cast<i64>(kNsPerMs);
  const i64 now = platform::MonotonicNs();
  const i64 longest_ms = (std::numeric_limits<i64>::max() - now) / kNs;
  HighResolutionWaitUntil(now + std::clamp<i64>(milliseconds, 0, longest_ms) * kNs);
}

void HighResolutionWaitUntil(i64 deadline_ns) {
  constexpr i64 kLongestSleepNs = 86'400 * kNsPerSecond;
  // The system's timers do not run on the monotonic clock itself, and may end a little early.
  for (i64 now = platform::MonotonicNs(); now < deadline_ns; now = platform::MonotonicNs()) {
    platform::SleepNs(std::min(deadline_ns - now, kLongestSleepNs));
  }
}

bool ShouldSpin() {
  static const std::optional<bool> forced = SwitchForced("PS2HOST_SPIN");
  if (forced) return *forced;

  // The affinity mask can change while we run, but asking for it is a system call.
  constexpr u32 kCallsPerCount = 64;
  constexpr unsigned kProcessorsNeeded = 4;
  static std::atomic<u32> calls{0};
  static std::atomic<bool> answer{false};
  if (calls++ % kCallsPerCount == 0) answer = platform::UsableProcessorCount() >= kProcessorsNeeded;
  return answer;
}

}  // namespace ps2host
