// intrman. Only the hardware timers ever raise a line (Vm::AdvanceTimers).

#include "runtime/iop/exports/library.h"
#include "runtime/iop/exports/result_codes.h"

namespace ps2host::iop {
namespace {

bool TakesHandler(u32 line) { return line <= 49 && line != 47; }
bool CanBeMasked(u32 line) { return line <= 46 && line != 39; }

i32 RegisterIntrHandler(Vm& vm, u32 line, u32 /*mode*/, u32 function, u32 argument) {
  if (!TakesHandler(line)) return kInvalidInterruptLine;
  Callback& handler = vm.interrupt_handlers[line].handler;
  // A function address of 0 marks a free line. A handler in place is not replaced; it has to be
  // released first.
  if (handler.function != 0) return kHandlerAlreadyRegistered;
  handler = {function, argument};
  return kOk;
}

i32 ReleaseIntrHandler(Vm& vm, u32 line) {
  if (!TakesHandler(line)) return kInvalidInterruptLine;
  // Clears only the function. The line's enabled state stays, so a handler registered later finds
  // it as it was.
  return std::exchange(vm.interrupt_handlers[line].handler.function, 0) != 0 ? kOk : kNoHandler;
}

i32 EnableIntr(Vm& vm, u8 line) {
  if (!CanBeMasked(line)) return kInvalidInterruptLine;
  vm.interrupt_handlers[line].enabled = true;
  return kOk;
}

i32 Disable(InterruptHandler& line) {
  const bool was_enabled = std::exchange(line.enabled, false);
  // Only a line that was off and has a handler counts as already disabled; without a handler the
  // answer is kOk.
  return was_enabled || line.handler.function == 0 ? kOk : kLineAlreadyDisabled;
}

i32 DisableIntr(Vm& vm, u8 line, u32 previous_state) {
  const i32 result =
      CanBeMasked(line) ? Disable(vm.interrupt_handlers[line]) : kInvalidInterruptLine;
  // On success the caller gets the line number. Every failure stores the same code, even for an
  // invalid line, where the returned result differs.
  if (previous_state != 0)
    vm.Write<i32>(previous_state, result == kOk ? line : kLineAlreadyDisabled);
  return result;
}

// Whether interrupts were on before. In a handler they are off and stay so.
bool SwitchInterrupts(Vm& vm, bool on) {
  // The switch belongs to the current thread, so each thread keeps its own state across a change
  // of threads.
  Thread* thread = vm.CurrentThread();
  return thread != nullptr && !std::exchange(thread->interrupts_off, !on);
}

void CpuDisableIntr(Vm& vm) { SwitchInterrupts(vm, false); }

void CpuEnableIntr(Vm& vm) { SwitchInterrupts(vm, true); }

void CpuSuspendIntr(Vm& vm, u32 saved_state) {
  const bool were_on = SwitchInterrupts(vm, false);
  // Stores 1 or 0 for CpuResumeIntr to take back. In nested pairs the inner one saves 0, so its
  // resume leaves interrupts off until the outer one resumes.
  if (saved_state != 0) vm.Write<u32>(saved_state, were_on);
}

void CpuResumeIntr(Vm& vm, u32 state) { SwitchInterrupts(vm, state != 0); }

bool QueryIntrContext(Vm& vm) { return vm.in_handler; }

}  // namespace

void AddInterruptExports(IopExportTable& table) {
  AddLibrary(table, "intrman",
             {
                 {4, RegisterIntrHandler},
                 {5, ReleaseIntrHandler},
                 {6, EnableIntr},
                 {7, DisableIntr},
                 {8, CpuDisableIntr},
                 {9, CpuEnableIntr},
                 {17, CpuSuspendIntr},
                 {18, CpuResumeIntr},
                 {23, QueryIntrContext},
             });
}

}  // namespace ps2host::iop
