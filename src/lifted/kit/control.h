// The ways in which game code meets the runtime other than by a call.
#pragma once

#include "lifted/kit/pointer.h"
#include "lifted/kit/running.h"
#include "runtime/core/preemption.h"

namespace lifted {

// For a guest PC that is not known: the running routine is named instead.
inline constexpr u32 kThisRoutine = 0;

namespace detail {
[[gnu::cold]] void Preempt(u32 pc);
}

// Once in each pass of a loop that can wait or run long. Other guest threads and interrupt handlers
// may run here. `pc` matters only where the host knows a loop by its address, as it does the wait
// for the vertical blank.
inline void LoopHead(u32 pc = kThisRoutine) {
  if (ps2host::PreemptionDue(RunningContext())) [[unlikely]] {
    detail::Preempt(pc);
  }
}

// The guest's `break` instruction: ends the run.
[[noreturn]] void Trap(u32 pc = kThisRoutine);

// Ends the run where the console would go on into nonsense. `what` completes "<routine> met ...".
[[noreturn]] void StopRun(const char* what, u32 value);

// For start-up code and for the creation of threads.
inline Ptr<void> StackPointer() { return Ptr<void>(RunningContext().Word(reg::sp)); }
inline Ptr<void> GlobalPointer() { return Ptr<void>(RunningContext().Word(reg::gp)); }
inline void SetStackPointer(Ptr<void> top) { RunningContext().SetWord(reg::sp, top.address); }
inline void SetGlobalPointer(Ptr<void> base) { RunningContext().SetWord(reg::gp, base.address); }

}  // namespace lifted
