// The guest call dispatcher. Every call from one guest function to another comes through here by
// guest address, which is what lets an override replace any of them. EE thread only.
#pragma once

#include "runtime/core/call_stack.h"
#include "runtime/core/context.h"

namespace ps2host {

struct DispatchCacheEntry {
  u32 pc = 0;
  lifted::HostFunction host_fn = nullptr;  // null in an empty entry
  u64* count = nullptr;                    // the PC's counter in the run statistics
};

// Direct-mapped: two functions 64 KiB apart take turns in one entry.
inline constexpr u32 kDispatchCacheSize = 16384;
extern DispatchCacheEntry DispatchCache[kDispatchCacheSize];

// The one entry that can hold `pc`.
inline DispatchCacheEntry& DispatchCacheEntryOf(u32 pc) {
  return DispatchCache[(pc >> 2) % kDispatchCacheSize];
}

void ClearDispatchCache();

// Empties the entry that can hold `pc`, after a change to what `pc` alone resolves to.
inline void ForgetDispatchOf(u32 pc) { DispatchCacheEntryOf(pc) = {}; }

// While this is off, only the calls that miss the cache are counted.
extern bool CallCounting;

// --trace: names every guest call and kernel call in the log.
void SetCallTracing(bool on);
bool TracesCalls();

// --watch: logs the registers before and after each call of `pc`.
void WatchGuestFunction(u32 pc);

// Runs a call that the cache cannot serve, and fills `entry` when the call may be cached.
void GuestCallSlowPath(lifted::Context& ctx, u32 pc, DispatchCacheEntry& entry);

namespace detail {

// Keeps `pc` on the guest call stack for the length of a call. When an exception ends the call,
// the innermost frame saves the stacks for the host report.
class GuestCallFrame {
 public:
  explicit GuestCallFrame(u32 pc) : stack_(CurrentGuestCallStack()) { stack_.Push(pc); }
  GuestCallFrame(const GuestCallFrame&) = delete;
  GuestCallFrame& operator=(const GuestCallFrame&) = delete;
  [[gnu::always_inline]] ~GuestCallFrame() {
    if (!returned_) SaveFirstFailure(stack_);
    stack_.Pop();
  }

  void Run(lifted::Context& ctx, lifted::HostFunction host_fn) {
    host_fn(ctx);
    returned_ = true;
  }

 private:
  [[gnu::cold]] static void SaveFirstFailure(const GuestCallStack& stack);

  GuestCallStack& stack_;
  bool returned_ = false;
};

}  // namespace detail

// Calls the guest function at `pc`. The caller sets `ra` and the arguments.
inline void CallGuestFunction(lifted::Context& ctx, u32 pc) {
  DispatchCacheEntry& entry = DispatchCacheEntryOf(pc);
  if (entry.pc != pc || !entry.host_fn) [[unlikely]] {
    return GuestCallSlowPath(ctx, pc, entry);
  }
  if (CallCounting) ++*entry.count;
  detail::GuestCallFrame(pc).Run(ctx, entry.host_fn);
}

}  // namespace ps2host
