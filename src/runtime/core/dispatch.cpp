/*
 * Serves the guest calls that miss the dispatch cache, and owns that cache. The inline path in the
 * header compares a PC with its entry; on a mismatch GuestCallSlowPath finds the function, counts
 * and logs the call, may fill the entry, and runs it under a GuestCallFrame. Tracing and watching
 * empty the cache and keep it empty, so calls come here while either is on.
 */
#include "runtime/core/dispatch.h"

#include <algorithm>
#include <cinttypes>
#include <vector>

#include "base/log.h"
#include "runtime/core/copied_code.h"
#include "runtime/core/function_table.h"
#include "runtime/core/run_statistics.h"

namespace ps2host {

constinit DispatchCacheEntry DispatchCache[kDispatchCacheSize];
constinit bool CallCounting = false;

namespace {

using namespace lifted::reg;

constinit bool trace_calls = false;
constinit std::vector<u32> watched_functions;

// Tracing and watching keep the cache empty, so that the fast path need not test for them.
bool EveryCallIsObserved() { return trace_calls || !watched_functions.empty(); }

bool IsWatched(u32 pc) {
  return std::ranges::find(watched_functions, pc) != watched_functions.end();
}

void LogArguments(const lifted::Context& ctx, u32 pc) {
  Log("[watch] %s a0=%016" PRIX64 " a1=%016" PRIX64 " a2=%016" PRIX64 " a3=%016" PRIX64
      " f12=%08X f13=%08X ra=%08X s0=%08X s1=%08X sp=%08X gp=%08X t0=%08X",
      DescribeGuestPc(pc).c_str(), ctx.gpr[a0], ctx.gpr[a1], ctx.gpr[a2], ctx.gpr[a3], ctx.fpr[12],
      ctx.fpr[13], ctx.Word(ra), ctx.Word(s0), ctx.Word(s1), ctx.Word(sp), ctx.Word(gp),
      ctx.Word(t0));
}

void LogResults(const lifted::Context& ctx, u32 pc) {
  Log("[watch] %s returned v0=%016" PRIX64 " f0=%08X s0=%08X s1=%08X sp=%08X",
      DescribeGuestPc(pc).c_str(), ctx.gpr[v0], ctx.fpr[0], ctx.Word(s0), ctx.Word(s1),
      ctx.Word(sp));
}

std::vector<u32> OutermostFirst(const GuestCallStack& stack) {
  std::vector<u32> pcs(stack.Size());
  for (u32 i = 0; i < pcs.size(); ++i) pcs[i] = stack[i];
  return pcs;
}

}  // namespace

void ClearDispatchCache() { std::ranges::fill(DispatchCache, DispatchCacheEntry{}); }

void SetCallTracing(bool on) {
  trace_calls = on;
  ClearDispatchCache();
}

bool TracesCalls() { return trace_calls; }

void WatchGuestFunction(u32 pc) {
  watched_functions.push_back(pc);
  ClearDispatchCache();
}

void GuestCallSlowPath(lifted::Context& ctx, u32 pc, DispatchCacheEntry& entry) {
  const FunctionEntry* target = FindGuestFunction(pc);
  // A row without a host function counts as none, so copied code may still stand for the PC. A
  // copied function is not cached and is looked up again at the next call.
  const bool has_own_row = target && target->host_fn;
  if (!has_own_row) target = FindCopiedFunction(pc);
  if (!target) StopAtUntranslatedCode(pc);

  // A filled cache entry keeps this element's address, so call_counts must leave its elements in
  // place while an entry points at them.
  u64& count = GetRunStatistics().call_counts[pc];
  if (count++ == 0 || trace_calls) Log("[call] %s", DescribeGuestPc(pc).c_str());
  if (has_own_row && !EveryCallIsObserved()) entry = {pc, target->host_fn, &count};

  // Decided once, before the call, so both log lines follow the same answer. An exception skips
  // the second line.
  const bool watched = IsWatched(pc);
  if (watched) LogArguments(ctx, pc);
  detail::GuestCallFrame(pc).Run(ctx, target->host_fn);
  if (watched) LogResults(ctx, pc);
}

// Frames unwind from the inside out, so the first to arrive saves the deepest stack and the others
// find it filled. The destructor calls this before its Pop, while the failing PC is still on the
// stack.
void detail::GuestCallFrame::SaveFirstFailure(const GuestCallStack& stack) {
  RunStatistics& statistics = GetRunStatistics();
  if (!statistics.saved_call_stack.empty()) return;
  statistics.saved_call_stack = OutermostFirst(stack);
  if (const GuestCallStack* interrupted = InterruptedThreadCallStack()) {
    statistics.saved_interrupted_stack = OutermostFirst(*interrupted);
  }
}

}  // namespace ps2host
