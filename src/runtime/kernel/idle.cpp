#include "runtime/kernel/idle.h"

#include <algorithm>

#include "base/clock.h"
#include "base/profile.h"
#include "base/timing.h"
#include "runtime/core/preemption.h"
#include "runtime/kernel/hooks.h"
#include "runtime/kernel/interrupts.h"
#include "runtime/kernel/state.h"
#include "runtime/kernel/threads.h"
#include "runtime/kernel/vblank.h"

namespace ps2host {
namespace {

constexpr u64 kIopBudgetWhileIdle = 50'000;
constexpr u64 kVirtualSliceNs = kNsPerMs;
constexpr u64 kVirtualIdleSliceNs = 12'800;  // The least that one round of an idle loop costs.
constexpr u64 kMostFramesInFlight = 2;       // At an unlocked frame rate.
// Rotations in a row, each the same number of checks after the one before, that show a thread's
// loop to be a spin.
constexpr u32 kSteadyRotations = 3;

// Charges its scope to the EE's idle time.
class IdleTime {
 public:
  IdleTime() = default;
  IdleTime(const IdleTime&) = delete;
  IdleTime& operator=(const IdleTime&) = delete;

  ~IdleTime() {
    const u64 end_ns = MonotonicNanoseconds();
    GetTimingControls().ee_idle_ns += end_ns - start_ns_;
    AppendTraceSpan(kIdleSpanName, start_ns_, end_ns);
  }

 private:
  u64 start_ns_ = MonotonicNanoseconds();
};

bool Signalled(const EeKernelState& kernel) {
  return kernel.blanks.Due() || kernel.timer_event_due || kernel.abort;
}

// One short sleep, unless `done` holds. At an unlocked frame rate the EE does not wait for a blank:
// it makes one as soon as the GS side has room for another frame.
template <typename Done>
void WaitBriefly(EeKernelState& kernel, u32 timeout_ms, Done done) {
  TimingControls& timing = GetTimingControls();
  const u32 passes = timing.timer_pass.Read();
  const u32 wakes = timing.wake.Read();
  if (!timing.frame_rate.unlocked) {
    if (!done()) timing.timer_pass.WaitForChange(passes, timeout_ms);
  } else if (timing.UnfinishedFrames() < kMostFramesInFlight) {
    const u64 now = MonotonicNanoseconds();
    timing.last_blank_ns = now;
    kernel.blanks.MakeDue(now);
  } else if (!done()) {
    timing.wake.WaitForChange(wakes, 1);
  }
}

void WaitAndRunIop(EeKernelState& kernel) {
  const IdleTime idle_time;
  const auto done = [&] { return Signalled(kernel); };
  while (!done()) {
    RunIop(kIopBudgetWhileIdle);
    if (GetKernelHooks().sif0_transfer_due()) break;
    WaitBriefly(kernel, 1, done);
  }
}

u64 VirtualTimeToNextEvent(const EeKernelState& kernel) {
  const u64 now = ClockNs();
  return std::min(std::max(kernel.next_virtual_blank_ns, now) - now, kernel.TimeToNextEvent());
}

// When the clock has reached the next blank, schedules the one after it.
bool PassVirtualBlank(EeKernelState& kernel) {
  const u64 now = ClockNs();
  u64& next_ns = kernel.next_virtual_blank_ns;
  if (now < next_ns) return false;
  next_ns += kVirtualBlankPeriodNs;
  if (now >= next_ns) next_ns = now + kVirtualBlankPeriodNs;
  return true;
}

// Whatever the scheduler's pass between two slices would deliver or act on. A preemption request
// only brings the next preemption point forward, and the point sets the budget afresh.
bool NothingToDeliver(const EeKernelState& kernel, const GuestThread& thread) {
  return !kernel.abort && !kernel.stored_exception && !kernel.blanks.Due() &&
         !kernel.timer_event_due && kernel.dmac_pending == 0 && !thread.saved_budget &&
         !GetKernelHooks().sif0_transfer_due();
}

// The rounds of a spin that would end before the next preemption point count as done. Until that
// point nothing else runs and nothing is delivered, and in virtual time the clock stands still, so
// each round of a thread whose latest rounds were alike, made no other kernel call and left the
// processor to no one sees what they saw, and leaves behind only the checks that it spent, one
// more ready sequence and one more run. The point comes at the same check of a round as it would
// have after the whole spin: the budget left is less than a round's checks.
void CountSpinAsDone(EeKernelState& kernel, GuestThread& thread, LoneRotation& lone) {
  const i64 rounds = lone.budget / lone.checks;
  if (rounds <= 0) return;
  lone.budget -= rounds * lone.checks;
  SetBudget(thread.context, lone.budget);
  kernel.sequence += static_cast<u64>(rounds);
  thread.ready_sequence = kernel.sequence;
  thread.run_count += static_cast<u64>(rounds);
}

}  // namespace

void ContinueAfterRotation(GuestThread& thread) {
  EeKernelState& kernel = GetEeKernelState();
  LoneRotation& lone = kernel.lone_rotation;
  GuestThread* next =
      kernel.rotate_in_place && NothingToDeliver(kernel, thread) ? BestReadyThread() : nullptr;
  if (next != &thread) {
    lone = {};
    if (next) {
      SwitchBetweenGuestThreads(thread, *next);
    } else {
      YieldToScheduler();
    }
    return;
  }
  const i64 budget = BudgetOf(thread.context);
  // Only this rotation since the previous one, with no run in between.
  const bool followed = lone.thread == thread.id && lone.run_count == thread.run_count &&
                        lone.service_calls + 1 == kernel.service_calls;
  const i64 checks = followed ? lone.budget - budget : 0;
  const u32 steady = checks > 0 && checks == lone.checks ? lone.steady + 1 : 0;
  lone = {.thread = thread.id,
          .budget = budget,
          .service_calls = kernel.service_calls,
          .checks = checks,
          .steady = steady};

  // What the scheduler's pass would do: run the same thread again.
  thread.state = ThreadState::kRunning;
  ++thread.run_count;
  // In real time the budget is not what ends a slice.
  if (steady >= kSteadyRotations && kernel.mode != TimeMode::kReal) {
    CountSpinAsDone(kernel, thread, lone);
  }
  lone.run_count = thread.run_count;
}

bool IdleBetweenThreads() {
  EeKernelState& kernel = GetEeKernelState();
  if (kernel.mode == TimeMode::kVirtual) {
    GetEmulationClock().Advance(VirtualTimeToNextEvent(kernel));
    RunTimerEvents();
    return PassVirtualBlank(kernel);
  }
  if (kernel.mode == TimeMode::kReal) {
    WaitAndRunIop(kernel);
    if (kernel.timer_event_due.exchange(false)) RunTimerEvents();
    return TakeVblank();
  }
  return true;
}

void WaitInIdleLoop() {
  EeKernelState& kernel = GetEeKernelState();
  const IdleTime idle_time;
  const auto done = [&] {
    return Signalled(kernel) || kernel.current->saved_budget ||
           GetKernelHooks().sif0_transfer_due();
  };
  while (!done()) WaitBriefly(kernel, 2, done);
}

void ChargeVirtualSlice(bool idle) {
  EeKernelState& kernel = GetEeKernelState();
  GetEmulationClock().Advance(idle ? std::max(VirtualTimeToNextEvent(kernel), kVirtualIdleSliceNs)
                                   : kVirtualSliceNs);
  if (PassVirtualBlank(kernel)) kernel.blanks.MakeDue(0);
  kernel.timer_event_due = true;
}

}  // namespace ps2host
