// Where the GPU's time goes and how long the CPU waits for it. The submission ring adds to these
// figures; any thread may read them.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/types.h"

namespace ps2gpu {

// The kinds of work that PS2HOST_GPU_PROFILE tells apart.
enum class GpuZone : u32 {
  kOther,
  kDraws,
  kSwizzle,
  kImageAndLinear,
  kMemoryCopies,
  kFeedbackCopies,
  kDecodes,
  kUploads,
  kClears,
  kDate,
  kReadBacks,
  kEffects,
};
inline constexpr size_t kGpuZoneCount = 12;

// What the profile groups draws by.
struct DrawKey {
  u32 texture : 12 = 0;  // A target's base (9 bits) with from_target, else 0 when untextured.
  u32 from_target : 1 = 0;
  u32 shader_blend : 1 = 0;
  u32 psm : 6 = 0;
  u32 fbp : 12 = 0;
};
static_assert(sizeof(DrawKey) == sizeof(u32));

// Nanoseconds by kind of work, and those of the draws by what they draw into.
using GpuTimeCategories = std::array<u64, kGpuZoneCount>;
using DrawTargetGpuTime = std::unordered_map<u32, u64>;

class GpuTimes {
 public:
  static constexpr size_t kMaxWaitReasons = 16;

  void CountSubmission() { ++submissions_; }
  void AddBusyTime(u64 ns) { busy_ns_ += ns; }
  // The key counts for GpuZone::kDraws alone.
  void AddZoneTime(GpuZone zone, DrawKey key, u64 ns);
  // The reason must outlive this object. Reasons past the sixteenth count only in the total.
  void NoteWait(const char* reason, double seconds);

  u64 BusyTime() const { return busy_ns_; }
  // The zones and the costliest draws since the previous call; empty when nothing was measured.
  std::string TakeTimeReport();
  std::string SubmissionReport() const;

 private:
  struct WaitReason {
    const char* text;
    u64 count;
    double seconds;
  };
  using GpuWaitReasons = std::vector<WaitReason>;

  std::atomic<u64> submissions_{0};
  std::atomic<u64> busy_ns_{0};

  mutable std::mutex mutex_;
  GpuTimeCategories zone_ns_{};
  DrawTargetGpuTime draw_ns_;
  GpuWaitReasons wait_reasons_;
  double wait_seconds_ = 0;
};

GpuTimes& GetGpuTimes();

// Nanoseconds since the start of the process.
inline u64 GpuBusyTime() { return GetGpuTimes().BusyTime(); }
inline std::string GpuTimeReport() { return GetGpuTimes().TakeTimeReport(); }
inline std::string GpuSubmissionReport() { return GetGpuTimes().SubmissionReport(); }

// Told of every wait for the GPU longer than 0.1 ms, on the thread that waited. Set it before a
// renderer exists.
using GpuZoneCallback = std::function<void(const char* reason, u64 begin_ns, u64 end_ns)>;
void SetGpuZoneCallback(GpuZoneCallback callback);

// Counts a finished wait and tells the callback.
void RecordGpuWait(const char* reason, u64 begin_ns, u64 end_ns);

}  // namespace ps2gpu
