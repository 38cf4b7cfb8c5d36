// How the runtime regains control from the game's code: every guest loop passes a preemption
// check, which lands in the scheduler when the context's budget is spent or its request flag is
// set.
//
// The check runs on the EE thread. SetBudget and ForcePreemption may be called from any thread.
#pragma once

#include "runtime/core/context.h"

namespace ps2host {

// Takes the context and the guest PC of the check. It may run other guest threads before it
// returns.
using PreemptionHook = void (*)(lifted::Context&, u32 pc);
void SetPreemptionHook(PreemptionHook hook);

// Calls the hook. Without one, stops the run with Abort::kBudgetExhausted.
[[gnu::cold]] void PreemptionPoint(lifted::Context& ctx, u32 pc);

// A guest `break` instruction: stops the run with Abort::kTrap.
[[noreturn]] void GuestTrap(u32 pc);

// The two control words are shared between threads while the context stays a plain, copyable
// record. Relaxed accesses compile to ordinary moves, but keep a loop from caching the words.
inline i64 BudgetOf(const lifted::Context& ctx) {
  return __atomic_load_n(&ctx.budget, __ATOMIC_RELAXED);
}

inline void SetBudget(lifted::Context& ctx, i64 budget) {
  __atomic_store_n(&ctx.budget, budget, __ATOMIC_RELAXED);
}

inline void ClearPreemptionRequest(lifted::Context& ctx) {
  __atomic_store_n(&ctx.preempt_request, 0, __ATOMIC_SEQ_CST);
}

// Sends the context to the preemption point at its next check. The check's decrement may overwrite
// the new budget, but never the flag.
inline void ForcePreemption(lifted::Context& ctx, i64 budget = 0) {
  __atomic_store_n(&ctx.preempt_request, 1, __ATOMIC_SEQ_CST);
  __atomic_store_n(&ctx.budget, budget, __ATOMIC_SEQ_CST);
}

// Spends one unit of the budget; true when the caller must go to the preemption point.
inline bool PreemptionDue(lifted::Context& ctx) {
  const i64 left = BudgetOf(ctx) - 1;
  SetBudget(ctx, left);
  return left < 0 || __atomic_load_n(&ctx.preempt_request, __ATOMIC_RELAXED) != 0;
}

// The check at the head of a guest loop.
inline void CheckPreemption(lifted::Context& ctx, u32 pc) {
  if (PreemptionDue(ctx)) [[unlikely]] {
    PreemptionPoint(ctx, pc);
  }
}

}  // namespace ps2host
