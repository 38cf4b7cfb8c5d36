/*
 * The GS thread publishes the start of its current batch in GsStallStart through GsBatchScope, and
 * a detached thread polls that value every 50 ms. When StallDetector accepts a poll, the stacks of
 * the GS and renderer threads are logged. A threshold of 0 turns off both sides.
 */
#include "runtime/core/diagnostics/stall_watch.h"

#include <algorithm>
#include <cinttypes>
#include <thread>

#include "base/clock.h"
#include "base/log.h"
#include "base/switches.h"
#include "base/threads.h"
#include "platform/thread.h"
#include "runtime/core/diagnostics/thread_stack.h"

namespace ps2host {
namespace {

void LogStack(u64 stalled_ms, const char* label, u32 thread_id) {
  if (thread_id == 0) return;
  Log("[stall] %" PRIu64 " ms: %s: %s", stalled_ms, label, DescribeThreadStack(thread_id).c_str());
}

[[noreturn]] void StallWatchThread() {
  constexpr i64 kPollMs = 50;
  StallDetector detector(StallWatchMs());
  for (;;) {
    PreciseSleepMs(kPollMs);
    // Read once, because the GS thread may clear it at any moment, and before the clock, so that
    // `now - start` can't wrap below zero.
    const u64 start = GsStallStart;
    const u64 now = MonotonicNanoseconds();
    if (!detector.ShouldReport(start, now)) continue;
    LogStack((now - start) / kNsPerMs, "GS", GsThreadId);
    LogStack((now - start) / kNsPerMs, "renderer", RendererThreadId);
  }
}

}  // namespace

i64 StallWatchMs() {
  static const i64 threshold = std::max<i64>(SwitchNumber("PS2HOST_STALL_WATCH").value_or(0), 0);
  return threshold;
}

void StartStallWatch() {
  if (StallWatchMs() != 0) std::thread(StallWatchThread).detach();
}

GsBatchScope::GsBatchScope() {
  if (StallWatchMs() == 0) return;
  if (GsThreadId == 0) GsThreadId = platform::ThisThreadId();
  GsStallStart = MonotonicNanoseconds();
}

GsBatchScope::~GsBatchScope() {
  if (StallWatchMs() != 0) GsStallStart = 0;
}

// A batch is known by its start time, so a new start resets the count. With a threshold of 200 ms,
// a stuck batch is reported on the first six polls from 200 ms on, then no more.
bool StallDetector::ShouldReport(u64 batch_start_ns, u64 now_ns) {
  if (batch_start_ns == 0 || (now_ns - batch_start_ns) / kNsPerMs < threshold_ms_) return false;
  if (batch_start_ns != reported_batch_ns_) reports_ = 0;
  reported_batch_ns_ = batch_start_ns;
  if (reports_ == kReportsPerStall) return false;
  ++reports_;
  return true;
}

}  // namespace ps2host
