#include "runtime/kernel/timing/vblank_timer.h"

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "base/profile.h"
#include "base/settings.h"
#include "base/switches.h"
#include "runtime/kernel/state.h"

namespace ps2host {
namespace {

constexpr u64 kPollNs = 500 * kNsPerUs;             // While the EE has not taken what is due.
constexpr u64 kIdleStepMarginNs = 1700 * kNsPerUs;  // A 1 ms sleep may overshoot up to this.
constexpr u64 kNotableLatenessNs = kNsPerMs;
constexpr u32 kBlanksPerSettingsRead = 256;

}  // namespace

VblankTimer::VblankTimer(EeKernelState& kernel, TimingControls& timing, TimeSource& time)
    : kernel_(kernel),
      timing_(timing),
      time_(time),
      next_blank_ns_(time.Now() + kVblankPeriodNs),
      period_ns_(timing.frame_rate.PeriodNs()) {}

void VblankTimer::Pass() {
  u64 now = time_.Now();
  FollowFrameRate(now);

  const u64 event_ns = NextEventTime(now);
  const u64 deadline_ns = std::min(event_ns, next_blank_ns_);
  const bool polling = WorkPending() && now + kPollNs < deadline_ns;
  const u64 target_ns = polling ? now + kPollNs : deadline_ns;

  // A guest that waits for the blank in a loop of its own is stopped every millisecond, so that it
  // reaches the scheduler's wait instead of spinning.
  if (timing_.idle_waits > 0 && now + kIdleStepMarginNs < target_ns) {
    time_.SleepOneMillisecond();
    EndPass(true);
    return;
  }

  if (target_ns == next_blank_ns_) {
    time_.WaitPreciselyUntil(target_ns);
  } else {
    time_.WaitUntil(target_ns);
  }
  now = time_.Now();

  if (now >= next_blank_ns_) Blank(now);
  if (event_ns != kNever && (!polling || now >= event_ns)) {
    kernel_.timer_event_due = true;
    timing_.wake.Signal();
  }
  EndPass(!polling || WorkPending());
}

void VblankTimer::FollowFrameRate(u64 now) {
  const u64 period_ns = timing_.frame_rate.PeriodNs();
  const u64 last_blank_ns = timing_.last_blank_ns;
  const bool unlocked = timing_.frame_rate.unlocked;

  if (unlocked) timing_.refresh_lock.locked = false;
  if (unlocked_ && !unlocked) {
    StartAfresh(now);
  } else if (period_ns < period_ns_ && last_blank_ns != 0) {
    next_blank_ns_ = std::min(next_blank_ns_, std::max(last_blank_ns + period_ns, now));
  }
  period_ns_ = period_ns;
  unlocked_ = unlocked;
}

u64 VblankTimer::NextEventTime(u64 now) const {
  const u64 distance_ns = kernel_.TimeToNextEvent();
  if (distance_ns == kNever) return kNever;
  // An event stays due until the EE has run it; do not signal it over and over meanwhile.
  return now + (kernel_.timer_event_due ? std::max(distance_ns, kPollNs) : distance_ns);
}

bool VblankTimer::WorkPending() const { return kernel_.blanks.Due() || kernel_.timer_event_due; }

void VblankTimer::Blank(u64 now) {
  // At an unlocked rate the EE makes its own blanks, and the timer only fills the gaps.
  const u64 last_ns = timing_.last_blank_ns;
  if (timing_.frame_rate.unlocked && last_ns != 0 && last_ns <= now &&
      now - last_ns < kVblankPeriodNs) {
    next_blank_ns_ = last_ns + kVblankPeriodNs;
    return;
  }

  const u64 due_ns = next_blank_ns_;
  if (now - due_ns > kNotableLatenessNs) {
    AppendTraceInstant("blank late (us)", now, (now - due_ns) / kNsPerUs);
  }
  timing_.last_blank_ns = due_ns;

  next_blank_ns_ += NextPeriod();
  if (now >= next_blank_ns_ + kVblankPeriodNs) StartAfresh(now);

  if (kernel_.report_hitches && !kernel_.blanks.Due()) kernel_.blank_marked_ns = ClockNs();
  if (!kernel_.blanks.Add(due_ns)) {
    ++timing_.blanks_lost;
    ProfileBlankLost();
  }
}

u64 VblankTimer::NextPeriod() {
  const FastForward& fast = timing_.fast_forward;
  const u32 least_multiplier = timing_.vblank_count < fast.until_frame ? fast.multiplier.load() : 1;
  const std::optional<RefreshTiming> display =
      LockWanted() ? timing_.DisplayRefresh() : std::nullopt;
  const double period_ns = lock_.Step(next_blank_ns_, timing_.frame_rate.PeriodNs(least_multiplier),
                                      display, timing_.refresh_lead_ns);

  const bool locked = lock_.state() == RefreshLock::State::kLocked;
  if (locked) {
    timing_.refresh_lock.period_ns = display->period_ns;
    timing_.refresh_lock.last_refresh_ns = display->last_refresh_ns;
  }
  timing_.refresh_lock.locked = locked;
  return static_cast<u64>(std::llround(period_ns));
}

bool VblankTimer::LockWanted() {
  if (timing_.frame_rate.unlocked) return false;
  static const std::optional<bool> forced = SwitchForced("PS2HOST_REFRESH_LOCK");
  if (forced) return *forced;
  if (blanks_since_start_++ % kBlanksPerSettingsRead == 0) {
    lock_setting_ = Settings::GetBool("refresh_lock", true) && !Settings::GetBool("vrr", false);
  }
  return lock_setting_;
}

// Missed blanks are not made up for.
void VblankTimer::StartAfresh(u64 now) {
  next_blank_ns_ = now + kVblankPeriodNs;
  lock_.Restart();
}

void VblankTimer::EndPass(bool preempt) {
  if (preempt) kernel_.PreemptRunningThread();
  timing_.timer_pass.Signal();
}

}  // namespace ps2host
