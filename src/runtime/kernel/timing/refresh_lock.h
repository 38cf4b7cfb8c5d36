// Locks the vertical blanks to the display's refresh, so that each picture meets a refresh of its
// own. It is a phase-locked loop that is stepped once for each blank and answers with the distance
// to the next. It reads no clock and belongs to the vertical blank timer's thread.
#pragma once

#include <optional>

#include "base/timing.h"

namespace ps2host {

class RefreshLock {
 public:
  enum class State {
    kProcessorClock,
    kPullingIn,
    kLocked,
    kRefreshFollowsPictures,  // Variable refresh: chasing it would only make both drift.
  };

  // The period in ns from the blank due at `blank_ns` to the next one. `display` is absent when no
  // lock is wanted or possible. Logs a line when the state has changed.
  double Step(u64 blank_ns, u64 period_ns, const std::optional<RefreshTiming>& display,
              u64 lead_ns);

  // The blanks have jumped: find the phase again.
  void Restart();

  State state() const { return state_; }

 private:
  void Enter(State state);
  void ChooseState(int refreshes_per_blank, double refresh_ns);
  void MoveTowardsLead(u64 lead_ns, double refresh_ns);
  void JudgePullingIn(double error, double residual, double refresh_ns);
  void JudgeLocked(double error, double residual, double refresh_ns);
  void RestartDriftCheck(double residual);
  void GiveUp(double refresh_ns);
  void Report(double refresh_ns) const;

  State state_ = State::kProcessorClock;
  bool changed_ = false;  // Since the step began.
  int refreshes_per_blank_ = 0;
  double time_in_state_ns_ = 0;  // Since pulling in began.
  double lead_shift_ns_ = 0;     // The part of the lead that has been applied.
  double refresh_when_given_up_ns_ = 0;

  // The drift check: against a steady display, the corrections add up to the error they removed.
  double drift_check_start_ns_ = 0;
  double correction_sum_ns_ = 0;
  double error_base_ns_ = 0;
};

}  // namespace ps2host
