// PS2HOST_STALL_WATCH=<ms>: when the GS thread spends that long on one batch of commands, the log
// gets its stack and the renderer thread's, a few times for each stall.
#pragma once

#include <atomic>

#include "base/types.h"

namespace ps2host {

// 0 when the watcher is off.
i64 StallWatchMs();

// Starts the watcher's thread, when it is on. For the start-up of the GS thread.
void StartStallWatch();

// The GS thread holds one of these while it works on a batch.
class GsBatchScope {
 public:
  GsBatchScope();
  ~GsBatchScope();
  GsBatchScope(const GsBatchScope&) = delete;
  GsBatchScope& operator=(const GsBatchScope&) = delete;
};

// When the current batch began, on the monotonic clock; 0 between batches.
inline std::atomic<u64> GsStallStart{0};
inline std::atomic<u32> GsThreadId{0};

// Decides which of the watcher's polls report.
class StallDetector {
 public:
  explicit StallDetector(u64 threshold_ms) : threshold_ms_(threshold_ms) {}

  bool ShouldReport(u64 batch_start_ns, u64 now_ns);

 private:
  static constexpr int kReportsPerStall = 6;

  u64 threshold_ms_;
  u64 reported_batch_ns_ = 0;
  int reports_ = 0;
};

}  // namespace ps2host
