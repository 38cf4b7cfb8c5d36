// Memory for what the CPU hands the GPU within a frame: vertices, pixels and parameter blocks.
// Each slot of the submission ring has its own chunks, which it fills again when its turn comes.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "gpu/vulkan/resources/buffer.h"

namespace ps2gpu::vulkan {

struct RingSpace {
  u8* data = nullptr;
  VkBuffer buffer = VK_NULL_HANDLE;
  u64 offset = 0;

  explicit operator bool() const { return data != nullptr; }
};

class VertexRing {
 public:
  static constexpr u64 kAlignment = 256;
  static constexpr u64 kChunkBytes = u64{8} << 20;

  explicit VertexRing(VulkanGpu& gpu) : gpu_(gpu) {}

  // Space that the commands recorded before the next submission may use. Without memory it is
  // empty, and the log says that `work` was dropped.
  RingSpace RingAlloc(u64 bytes, const char* work);
  // The same, filled.
  RingSpace Upload(std::span<const std::byte> bytes, const char* work);

 private:
  void ResetVertexRing();

  VulkanGpu& gpu_;
  std::array<std::vector<GpuBuffer>, kRingSlots> chunks_;
  u64 frame_ = 0;
  size_t chunk_ = 0;
  u64 offset_ = 0;
};

}  // namespace ps2gpu::vulkan
