// Process-wide counts of the work that the GS renderer records, and the report made from them.
//
// Only the thread that drives the renderer counts; any thread may read or ask for the report.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <string>

#include "base/types.h"

namespace ps2gpu {

// Why a render pass ended.
enum class PassEnd : u32 { kAlphaTest, kOwnCopy, kSource, kTarget, kDepth, kOtherWork };
inline constexpr size_t kPassEndCount = 6;

// A counter with one writer, so that counting costs no locked instruction.
class WorkCounter {
 public:
  void Add(u64 amount = 1) { value_.store(Get() + amount, std::memory_order_relaxed); }
  u64 Get() const { return value_.load(std::memory_order_relaxed); }

  // The growth since the previous call.
  u64 TakeGrowth() {
    const u64 now = Get();
    return now - reported_.exchange(now, std::memory_order_relaxed);
  }

 private:
  std::atomic<u64> value_{0};
  std::atomic<u64> reported_{0};
};

struct GpuWorkCounters {
  WorkCounter barriers;
  WorkCounter transitions;
  WorkCounter dispatches;
  WorkCounter draws;
  WorkCounter passes;
  WorkCounter feedback_copies;
  WorkCounter blend_only_copies;
  std::array<WorkCounter, kPassEndCount> pass_ends;
  WorkCounter passes_cut;
  WorkCounter multisample_loads;
  WorkCounter pipelines_waited_for;  // built on the renderer's thread, in the middle of a frame

  // Deferred passes.
  WorkCounter total_area;
  WorkCounter area_drawn;
  WorkCounter depth_not_stored;
  WorkCounter depth_not_loaded;
  WorkCounter work_beside_passes;
  WorkCounter texture_renames;

  WorkCounter& PassesEndedBy(PassEnd reason) { return pass_ends[static_cast<size_t>(reason)]; }

  // What was counted since the previous report.
  std::string Report();
};

GpuWorkCounters& GetGpuWorkCounters();

// The report of the process-wide counters.
std::string GpuWorkReport();

}  // namespace ps2gpu
