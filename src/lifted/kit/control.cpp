/*
 * Passes preemption, traps and fatal stops to the runtime, taking the top of the guest call stack
 * as the routine to name.
 */
#include "lifted/kit/control.h"

#include "base/text.h"
#include "runtime/core/call_stack.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/function_table.h"

namespace lifted {
namespace {

u32 RunningRoutine() { return ps2host::CurrentGuestCallStack().Top(); }

// The marker is 0, so a caller cannot name guest address 0 itself.
u32 PcOrRoutine(u32 pc) { return pc == kThisRoutine ? RunningRoutine() : pc; }

}  // namespace

void detail::Preempt(u32 pc) {
  const KeepRunningContext keep;
  ps2host::PreemptionPoint(RunningContext(), PcOrRoutine(pc));
}

void Trap(u32 pc) { ps2host::GuestTrap(PcOrRoutine(pc)); }

void StopRun(const char* what, u32 value) {
  throw ps2host::Unimplemented{ps2host::Format(
      "%s met %s (0x%08X)", ps2host::DescribeGuestPc(RunningRoutine()).c_str(), what, value)};
}

}  // namespace lifted
