// Measures the command buffers of the submission ring with timestamp queries and adds the results
// to GetGpuTimes(). For the thread that records.
#pragma once

#include <volk.h>

#include <array>
#include <vector>

#include "base/types.h"
#include "gpu/gpu_times.h"
#include "gpu/vulkan/device/handles.h"

namespace ps2gpu {

inline constexpr u32 kRingSlots = 3;

class FrameTimer {
 public:
  // Without timestamps on the queue, or when a pool cannot be made, it measures nothing.
  void Init(VkPhysicalDevice physical, VkDevice device, u32 queue_family);

  // Whether marks are kept: PS2HOST_GPU_PROFILE is set.
  bool profiling() const { return profile_pool_ != VK_NULL_HANDLE; }

  void Begin(VkCommandBuffer commands, u32 slot);
  // Charges the work since the previous mark to `zone`.
  void Mark(VkCommandBuffer commands, u32 slot, GpuZone zone, DrawKey key);
  void End(VkCommandBuffer commands, u32 slot);
  // After the slot's commands have finished.
  void Collect(u32 slot);

 private:
  static constexpr u32 kMarksPerSlot = 8192;

  struct ZoneMark {
    GpuZone zone;
    DrawKey key;
  };

  // Empty when they cannot be read.
  std::vector<u64> ReadTimestamps(VkQueryPool pool, u32 first, size_t count) const;
  u64 Elapsed(u64 from, u64 to) const;

  VkDevice device_ = VK_NULL_HANDLE;
  OwnedQueryPool timestamp_pool_;
  OwnedQueryPool profile_pool_;
  double ns_per_tick_ = 0;
  std::array<std::vector<ZoneMark>, kRingSlots> marks_;
};

}  // namespace ps2gpu
