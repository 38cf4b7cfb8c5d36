/*
 * Carries calls and syscalls from typed game code to the dispatcher, then makes the caller's
 * context the running one again.
 */
#include "lifted/kit/routine.h"

#include "runtime/core/dispatch.h"
#include "runtime/core/syscall.h"

namespace lifted::detail {

void Dispatch(Context& context, u32 pc, u64 sp, u64 ra) {
  ps2host::CallGuestFunction(context, pc);
  // Other guest threads may have run meanwhile and moved this pointer.
  running = &context;
  context.gpr[reg::sp] = sp;
  context.gpr[reg::ra] = ra;
}

void DispatchSyscall(Context& context, i32 number) {
  const KeepRunningContext keep;
  context.SetWord(reg::v1, static_cast<u32>(number));
  ps2host::Syscall(context);
}

}  // namespace lifted::detail
