/*
 * Sets the kernel state's two switches once, at construction, and answers small questions that
 * combine its timers, alarms, current thread and time mode.
 */
#include "runtime/kernel/state.h"

#include <algorithm>

#include "base/clock.h"
#include "base/switches.h"
#include "runtime/core/preemption.h"

namespace ps2host {

EeKernelState::EeKernelState()
    : rotate_in_place(SwitchForced("PS2HOST_ROTATE_IN_PLACE").value_or(true)),
      report_hitches(SwitchPresent("PS2HOST_HITCH")) {}

u64 EeKernelState::TimeToNextEvent() const {
  const u64 now = ClockNs();
  return std::min(timers.TimersTimeToNextInterrupt(now), alarms.TimeToNextAlarm(now));
}

void EeKernelState::PreemptRunningThread() {
  // Loaded once into a local, because the EE thread may clear the pointer between a test and a
  // second load.
  if (lifted::Context* context = running_context.load()) ForcePreemption(*context);
}

void EeKernelState::SelectCallStack() const {
  SelectGuestCallStack(current ? &current->call_stack : nullptr, in_interrupt);
}

i64 EeKernelState::FullBudget() const { return mode == TimeMode::kVirtual ? kVirtualSlice : slice; }

}  // namespace ps2host
