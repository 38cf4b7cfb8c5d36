// The two ways in which IOP code comes to run: a call by the host, and the thread scheduler.

#include <algorithm>
#include <tuple>

#include "base/text.h"
#include "runtime/iop/interpreter.h"
#include "runtime/iop/scoped_value.h"
#include "runtime/iop/sound/clocking.h"
#include "runtime/iop/sound/sound_state.h"
#include "runtime/iop/vm.h"

namespace ps2host::iop {
namespace {

constexpr u64 kSliceInstructions = 4096;

// A function may keep its four register arguments in the bytes above its stack pointer.
constexpr u32 kArgumentArea = 16;

// Catching up costs no instructions when no IOP code is involved, so the budget cannot end it.
// This does, should sound or a timer be unable to reach the clock.
constexpr u32 kMostCatchUpPasses = 4096;

}  // namespace

u32 Vm::CallFunction(u32 address, std::initializer_list<u32> arguments) {
  const std::scoped_lock active(activity_);

  Context context;
  std::copy_n(arguments.begin(), std::min<size_t>(arguments.size(), 4), &context.r[kA0]);
  // A handler's command to the EE can be answered, and so call a handler, before it returns.
  context.r[kSp] = handler_context_ ? handler_context_->r[kSp] - kArgumentArea : kHostCallStackTop;
  context.r[kRa] = kHostCallReturn;
  context.JumpTo(address);

  const ScopedValue innermost(handler_context_, &context);
  const ScopedValue interrupt_context(in_handler, true);
  const ScopedValue no_thread(current_thread, 0);
  const Stop stop = IopStep(*this, context, kFullBudget);
  if (stop == Stop::kReturned && context.pc == kHostCallReturn) return context.r[kV0];
  RaiseIopError(Format("a handler at 0x%08X %s", address,
                       stop == Stop::kBlocked ? "blocked" : "did not return"));
}

void Vm::Advance(u64 budget) {
  // IOP code that reaches into the EE can come back here. Threads must not run inside it: in
  // interrupt context none of them could wait.
  if (in_handler || current_thread != 0) return;

  if (!HasWork()) {
    if (GetSoundState().host_driver_mode) AdvanceNative(IopClockMicros());
    return;
  }

  const std::scoped_lock active(activity_);
  const u64 limit = instructions + budget;
  bool catch_up = !ready_thread_left_;
  for (u32 catch_up_passes = 0; catch_up_passes < kMostCatchUpPasses;) {
    const bool sound_lags = SoundInterrupts(*this, catch_up);
    const bool timer_due = DeliverDueEvents(limit);
    Thread* thread = MostUrgentThread();
    ready_thread_left_ = thread != nullptr;
    if (instructions > limit) return;

    catch_up = thread == nullptr;
    if (thread != nullptr) {
      RunSlice(*thread);
    } else if (sound_lags || timer_due) {
      ++catch_up_passes;
    } else {
      return;
    }
  }
}

bool Vm::HasWork() const {
  return !threads.empty() || !alarms.empty() || !pending_calls.empty() || !hard_timers.empty();
}

Thread* Vm::MostUrgentThread() {
  const auto rank = [](const Thread& t) { return std::tuple(t.priority, t.ready_sequence); };
  Thread* best = nullptr;
  for (auto& [id, thread] : threads) {
    if (thread.IsReady() && (best == nullptr || rank(thread) < rank(*best))) best = &thread;
  }
  return best;
}

void Vm::RunSlice(Thread& thread) {
  const ScopedValue running(current_thread, thread.id);
  reschedule = false;
  const Stop stop = IopStep(*this, thread.registers, kSliceInstructions);

  // A thread that is not ready has yet to return, even if it waits in a tail call and so already
  // stands at its return address.
  if (thread.IsReady()) {
    if (thread.registers.pc == kThreadReturn) {
      thread.wait_kind = WaitKind::kDormant;
    } else if (thread.registers.pc == kRpcReturn) {
      FinishRpcRequest(thread);
    } else if (stop == Stop::kYielded) {
      thread.ready_sequence = ++ready_sequence_;
    }
  }
  StartNextRpcRequest(thread);
}

void AdvanceIop(u64 budget) { GetVm().Advance(budget); }

}  // namespace ps2host::iop
