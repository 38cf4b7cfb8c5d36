/*
 * Steers the distance between blanks until they keep a fixed phase to the screen's refresh. Step
 * lets ChooseState decide whether the two rates fit, then measures how far the next blank would
 * fall from the refresh grid and takes a small part of that off the next period. The same error
 * goes to JudgePullingIn or JudgeLocked, which may change the state. Outside the two tracking
 * states the nominal period is returned as it is.
 */
#include "runtime/kernel/timing/refresh_lock.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"

namespace ps2host {
namespace {

constexpr int kMostRefreshesPerBlank = 4;
constexpr double kRateTolerance = 0.005;  // Of the blank period.
constexpr double kGain = 0.1;             // Of the phase error, corrected at each blank.
constexpr double kPatienceNs = 1e10;      // For pulling in, and the length of a drift check.
constexpr double kDriftLimitNs = 1e6;

// These are fractions of a refresh.
constexpr double kStepLimit = 0.004;
// Locking needs an error under 1/16 of a refresh and losing the lock one over 1/8, so an error
// wavering around one limit does not flip the state.
constexpr double kLockWithin = 0.0625;
constexpr double kLostBeyond = 0.125;
constexpr double kSameRefreshWithin = 0.01;

// 0 when a blank period is no whole number of refreshes.
int RefreshesPerBlank(double period_ns, double refresh_ns) {
  if (!(period_ns > 0 && refresh_ns > 0)) return 0;
  // For a period of 16.683 ms, a refresh of 8.333 ms gives 2 with 0.017 ms left over, within the
  // allowed 0.083 ms; one of 6.944 ms also rounds to 2 but leaves 2.8 ms, so the answer is 0.
  const double count = std::round(period_ns / refresh_ns);
  const bool fits = std::abs(period_ns - count * refresh_ns) <= kRateTolerance * period_ns;
  return count >= 1 && count <= kMostRefreshesPerBlank && fits ? static_cast<int>(count) : 0;
}

// The distance from the nearest multiple of the refresh period, in (-period / 2, period / 2].
double Phase(double ns, double refresh_ns) {
  double phase = std::fmod(ns, refresh_ns);
  if (phase < 0) phase += refresh_ns;
  return phase > refresh_ns / 2 ? phase - refresh_ns : phase;
}

// At 0.004 of a refresh per blank, the worst error of half a refresh comes within kLockWithin
// after about 110 blanks, well inside kPatienceNs.
double LimitStep(double ns, double refresh_ns) {
  return std::clamp(ns, -kStepLimit * refresh_ns, kStepLimit * refresh_ns);
}

}  // namespace

double RefreshLock::Step(u64 blank_ns, u64 period_ns, const std::optional<RefreshTiming>& display,
                         u64 lead_ns) {
  const auto tracking = [this] { return state_ == State::kPullingIn || state_ == State::kLocked; };
  const auto nominal_ns = static_cast<double>(period_ns);
  const auto [refresh_ns, last_refresh_ns] = display.value_or(RefreshTiming{});

  changed_ = false;
  ChooseState(RefreshesPerBlank(nominal_ns, refresh_ns), refresh_ns);

  double next_period_ns = nominal_ns;
  if (tracking()) {
    if (state_ == State::kLocked) MoveTowardsLead(lead_ns, refresh_ns);
    const double grid_period_ns = refreshes_per_blank_ * refresh_ns;
    // The refresh may be later than the blank: the unsigned difference then wraps, and the signed
    // cast makes it a small negative number.
    const auto since_refresh_ns = static_cast<double>(static_cast<i64>(blank_ns - last_refresh_ns));
    // Zero when the next blank would fall `lead_shift_ns_` before a refresh.
    const double error = Phase(since_refresh_ns + grid_period_ns + lead_shift_ns_, refresh_ns);
    const double correction = LimitStep(kGain * error, refresh_ns);

    time_in_state_ns_ += nominal_ns;
    if (state_ == State::kLocked) {
      JudgeLocked(error, error - correction, refresh_ns);
    } else {
      JudgePullingIn(error, error - correction, refresh_ns);
    }
    // Asked again, since the judging above may have given up.
    if (tracking()) next_period_ns = grid_period_ns - correction;
  }
  if (changed_) Report(refresh_ns);
  return next_period_ns;
}

void RefreshLock::Restart() {
  Enter(State::kPullingIn);
  time_in_state_ns_ = 0;
}

void RefreshLock::Enter(State state) {
  changed_ |= state != state_;
  state_ = state;
}

void RefreshLock::ChooseState(int refreshes_per_blank, double refresh_ns) {
  if (state_ == State::kRefreshFollowsPictures) {
    if (refreshes_per_blank == 0) {
      state_ = State::kProcessorClock;  // The blanks ran by that clock already: nothing to say.
      return;
    }
    // After giving up, the loop stays out until the refresh period has changed by 1% or more.
    if (std::abs(refresh_ns - refresh_when_given_up_ns_) < kSameRefreshWithin * refresh_ns) return;
  } else if (refreshes_per_blank == 0) {
    Enter(State::kProcessorClock);
    return;
  } else if (state_ != State::kProcessorClock && refreshes_per_blank == refreshes_per_blank_) {
    return;
  }
  refreshes_per_blank_ = refreshes_per_blank;
  Restart();
}

void RefreshLock::MoveTowardsLead(u64 lead_ns, double refresh_ns) {
  const double target = Phase(static_cast<double>(lead_ns), refresh_ns);
  const double step = LimitStep(Phase(target - lead_shift_ns_, refresh_ns), refresh_ns);
  lead_shift_ns_ += step;
  correction_sum_ns_ -= step;  // Our own move is no drift of the display.
}

void RefreshLock::JudgePullingIn(double error, double residual, double refresh_ns) {
  if (std::abs(error) < kLockWithin * refresh_ns) {
    Enter(State::kLocked);
    RestartDriftCheck(residual);
  } else if (time_in_state_ns_ > kPatienceNs) {
    GiveUp(refresh_ns);
  }
}

void RefreshLock::JudgeLocked(double error, double residual, double refresh_ns) {
  if (std::abs(error) > kLostBeyond * refresh_ns) {
    Restart();
    return;
  }
  correction_sum_ns_ += error - residual;
  // On a steady display both sides agree: from a base of 0.5 ms, corrections of 0.05 and 0.045 ms
  // leave a residual of 0.405 ms, and 0.095 ms is gone either way. A residual still at 0.5 ms
  // would mean that the display had moved by 0.095 ms.
  if (std::abs(correction_sum_ns_ - (error_base_ns_ - residual)) > kDriftLimitNs) {
    GiveUp(refresh_ns);
  } else if (time_in_state_ns_ - drift_check_start_ns_ > kPatienceNs) {
    RestartDriftCheck(residual);
  }
}

void RefreshLock::RestartDriftCheck(double residual) {
  drift_check_start_ns_ = time_in_state_ns_;
  correction_sum_ns_ = 0;
  error_base_ns_ = residual;
}

void RefreshLock::GiveUp(double refresh_ns) {
  refresh_when_given_up_ns_ = refresh_ns;
  Enter(State::kRefreshFollowsPictures);
}

void RefreshLock::Report(double refresh_ns) const {
  switch (state_) {
    case State::kProcessorClock: Log("[refresh] the blanks by the processor's clock"); break;
    case State::kPullingIn:
      Log("[refresh] the blanks pulling in to the screen's: %d of its %.4f ms refreshes each",
          refreshes_per_blank_, refresh_ns / 1e6);
      break;
    case State::kLocked: Log("[refresh] the blanks locked to the screen's"); break;
    case State::kRefreshFollowsPictures:
      Log("[refresh] the screen's refresh follows the pictures (VRR?): the blanks by the "
          "processor's clock");
      break;
  }
}

}  // namespace ps2host
