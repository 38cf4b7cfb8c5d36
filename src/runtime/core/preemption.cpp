/*
 * Keeps the one process-wide hook that a due check calls; with none set, the check throws instead,
 * which unwinds the run.
 */
#include "runtime/core/preemption.h"

#include "runtime/core/exceptions.h"

namespace ps2host {
namespace {

PreemptionHook preemption_hook = nullptr;

}  // namespace

void SetPreemptionHook(PreemptionHook hook) { preemption_hook = hook; }

void PreemptionPoint(lifted::Context& ctx, u32 pc) {
  if (!preemption_hook) throw lifted::Abort{pc, lifted::Abort::kBudgetExhausted};
  preemption_hook(ctx, pc);
}

void GuestTrap(u32 pc) { throw lifted::Abort{pc, lifted::Abort::kTrap}; }

}  // namespace ps2host
