/*
 * Takes due blanks off the queue and delivers them to the game. TakeVblank consumes one and
 * signals that it has; VblankInterrupt counts the frame, raises the interrupt bits, runs the IOP
 * and then the handlers and alarms. In virtual time VblankInterrupt may also hold the run to the
 * real rate or, from the chosen frame, turn the kernel over to real time.
 */
#include "runtime/kernel/vblank.h"

#include <cinttypes>

#include "base/clock.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/timing.h"
#include "runtime/core/preemption.h"
#include "runtime/kernel/hooks.h"
#include "runtime/kernel/interrupts.h"
#include "runtime/kernel/scheduler.h"
#include "runtime/kernel/state.h"
#include "runtime/kernel/timing/vblank_timer.h"

namespace ps2host {
namespace {

constexpr u64 kIopBudgetPerBlank = 20'000'000;
constexpr u64 kPacedPeriodNs = 16'683'350;
constexpr u64 kMostPacingDebtNs = 100 * kNsPerMs;
constexpr u64 kHitchNs = 4 * kNsPerMs;
constexpr u64 kHitchGraceNs = 500 * kNsPerUs;  // The EE may fairly take this long to notice.

void ReportHitch(EeKernelState& kernel) {
  const u64 marked_ns = kernel.blank_marked_ns.exchange(0);
  const u64 now = ClockNs();
  // Leaving here when `now` is not past the mark also keeps the subtraction below from wrapping.
  if (marked_ns == 0 || now <= marked_ns + kHitchNs) return;
  const u64 late_ns = now - marked_ns;
  const u64 end_ns = MonotonicNanoseconds();
  // The mark was read from ClockNs and the hook gets monotonic times, so only the lateness is
  // carried over: a blank 10 ms late is reported from 9.5 ms ago until now.
  GetKernelHooks().hitch(end_ns - late_ns + kHitchGraceNs, end_ns);
  Log("[hitch] a blank taken %.1f ms late", static_cast<double>(late_ns) / 1e6);
}

void HoldToRealRate(EeKernelState& kernel) {
  const u64 now = MonotonicNanoseconds();
  if (kernel.pacing_ns == 0) kernel.pacing_ns = now;
  kernel.pacing_ns += kPacedPeriodNs;
  // The deadlines add up, so a late blank shortens the next waits; beyond 100 ms the debt is
  // dropped and pacing goes on from now.
  if (kernel.pacing_ns + kMostPacingDebtNs < now) kernel.pacing_ns = now;
  HighResolutionWaitUntil(static_cast<i64>(kernel.pacing_ns));
}

void LeaveVirtualTime(EeKernelState& kernel, u64 frame) {
  GetEmulationClock().SwitchToRealTime();
  kernel.mode = kernel.slice == kUnlimitedSlice ? TimeMode::kReal : TimeMode::kBudgetLimited;
  // What virtual time left due is dropped before the timer's thread starts, so that nothing it
  // adds is lost.
  kernel.blanks.Clear();
  kernel.timer_event_due = false;
  for (auto& [id, thread] : kernel.threads) SetBudget(thread.context, kernel.slice);
  if (kernel.mode == TimeMode::kReal) SetupEmulationThreadTiming();
  GetKernelHooks().resync_audio();
  Log("[host] real time from frame %" PRIu64, frame);
}

}  // namespace

bool TakeVblank() {
  EeKernelState& kernel = GetEeKernelState();
  const std::optional<u64> due_ns = kernel.blanks.Take();
  if (!due_ns) return false;

  TimingControls& timing = GetTimingControls();
  if (*due_ns != 0) timing.taken_blank_ns = *due_ns;
  if (kernel.report_hitches) ReportHitch(kernel);
  timing.wake.Signal();
  return true;
}

void VblankInterrupt() {
  EeKernelState& kernel = GetEeKernelState();
  const u64 frame = ++GetTimingControls().vblank_count;
  Settings::ApplyScheduled(frame);
  // Both bits are raised even where a cause is disabled; that only keeps its handlers from running
  // below.
  kernel.intc_status |=
      InterruptSource::Bit(kIntcVblankStart) | InterruptSource::Bit(kIntcVblankEnd);

  if (kernel.mode == TimeMode::kVirtual) {
    if (kernel.paced) HoldToRealRate(kernel);
    if (kernel.real_time_from != 0 && frame >= kernel.real_time_from)
      LeaveVirtualTime(kernel, frame);
  }

  GetKernelHooks().release_held_sif0();
  RunIop(kIopBudgetPerBlank);
  GetKernelHooks().frame_done(frame);

  for (const u32 cause : {kIntcVblankStart, kIntcVblankEnd}) {
    if (kernel.intc.Enabled(cause)) RunInterruptHandlers(kernel.intc, cause);
  }
  RunDueAlarms();
}

void SetRealTimeStartFrame(u64 frame) { GetEeKernelState().real_time_from = frame; }

void SetPacedBlanks(bool paced) { GetEeKernelState().paced = paced; }

}  // namespace ps2host
