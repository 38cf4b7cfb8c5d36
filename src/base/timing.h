// The record through which the kernel, the GS frame hand-off, the display and the frame-rate
// driver keep time with each other. Everything in it is atomic, so any thread may read it; each
// member names its writer. Times are on the monotonic clock.
#pragma once

#include <atomic>
#include <optional>

#include "base/types.h"

namespace ps2host {

// One television field at 59.94 Hz, as the vertical blank timer counts it.
inline constexpr u64 kVblankPeriodNs = 16'683'000;

// A counter that threads sleep on. Read it, check the condition, then wait: a signal that comes
// between the check and the wait is not lost.
class WakeCounter {
 public:
  u32 Read() const { return value_.load(); }
  void Signal();
  void WaitForChange(u32 seen, u32 timeout_ms);

 private:
  std::atomic<u32> value_{0};
};

// How often blanks come. Written by the frame-rate driver.
struct FrameRateControls {
  std::atomic<u32> multiplier{1};          // Blanks for each television field; 0 counts as 1.
  std::atomic<i64> period_override_ns{0};  // When positive, the period while the multiplier is 1.
  std::atomic<bool> unlocked{false};       // The EE makes its own blanks. Signal `wake` after it.

  // The blank period, with a multiplier of at least `least_multiplier`.
  u64 PeriodNs(u32 least_multiplier = 1) const;
};

// --fast-until: blanks come `multiplier` times as fast until this frame.
struct FastForward {
  std::atomic<u64> until_frame{0};
  std::atomic<u32> multiplier{1};
};

// A display's refresh grid.
struct RefreshTiming {
  double period_ns = 0;
  u64 last_refresh_ns = 0;
};

// Asks the display for its grid; nothing when there is no display or it cannot tell.
using RefreshTimingSource = std::optional<RefreshTiming> (*)();

// The grid that the blanks are locked to. Written by the vertical blank timer; the two values are
// current only while `locked` is set.
struct RefreshLockStatus {
  std::atomic<bool> locked{false};
  std::atomic<double> period_ns{0};
  std::atomic<u64> last_refresh_ns{0};
};

struct TimingControls {
  FrameRateControls frame_rate;
  FastForward fast_forward;

  // Written by the kernel.
  std::atomic<u64> vblank_count{0};    // Blanks delivered to the game: the frame number.
  std::atomic<u64> last_blank_ns{0};   // When the latest blank was due; 0 before the first.
  std::atomic<u64> taken_blank_ns{0};  // The same for the latest blank that the EE took.
  std::atomic<u64> blanks_lost{0};     // Dropped because the EE was too far behind.
  std::atomic<u64> ee_idle_ns{0};      // All the time that the EE thread has spent waiting.
  RefreshLockStatus refresh_lock;

  // Guest waits for a blank in progress: RequestPreemption counts up, its caller down.
  std::atomic<i32> idle_waits{0};

  // Written by the GS frame hand-off, which signals `wake` after each finished frame.
  std::atomic<u64> frames_handed{0};
  std::atomic<u64> frames_finished{0};

  // Written for the display.
  std::atomic<RefreshTimingSource> refresh_source{nullptr};
  std::atomic<u64> refresh_lead_ns{0};  // How far ahead of a refresh locked blanks should come.

  WakeCounter timer_pass;  // Signalled after every pass of the vertical blank timer.
  WakeCounter wake;        // Signalled by whatever may end a wait at an unlocked frame rate.

  u64 UnfinishedFrames() const;
  std::optional<RefreshTiming> DisplayRefresh() const;
};

TimingControls& GetTimingControls();

inline u64 VblankCount() { return GetTimingControls().vblank_count.load(); }

// The frame-rate driver's levers, by the names it knows them by.
inline std::atomic<u32>& VblankMultiplier() { return GetTimingControls().frame_rate.multiplier; }
inline std::atomic<i64>& VblankPeriodOverride() {
  return GetTimingControls().frame_rate.period_override_ns;
}
inline std::atomic<bool>& UnlockedPacing() { return GetTimingControls().frame_rate.unlocked; }
inline WakeCounter& PacingWakeWord() { return GetTimingControls().wake; }
inline u64 LatestBlankTime() { return GetTimingControls().taken_blank_ns.load(); }

}  // namespace ps2host
