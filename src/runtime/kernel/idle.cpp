#include "runtime/kernel/idle.h"

#include <algorithm>

#include "base/clock.h"
#include "base/profile.h"
#include "base/timing.h"
#include "runtime/kernel/hooks.h"
#include "runtime/kernel/interrupts.h"
#include "runtime/kernel/state.h"
#include "runtime/kernel/vblank.h"

namespace ps2host {
namespace {

constexpr u64 kIopBudgetWhileIdle = 50'000;
constexpr u64 kVirtualSliceNs = kNsPerMs;
constexpr u64 kVirtualIdleSliceNs = 12'800;  // The least that one round of an idle loop costs.
constexpr u64 kMostFramesInFlight = 2;       // At an unlocked frame rate.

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

}  // namespace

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
