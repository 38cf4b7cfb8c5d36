// A Vulkan buffer with memory of its own.
#pragma once

#include <optional>

#include "gpu/vulkan/device/vulkan_gpu.h"

namespace ps2gpu::vulkan {

struct GpuBuffer {
  OwnedMemory memory;
  OwnedBuffer buffer;
  u64 size = 0;
  u8* mapped = nullptr;  // Coherent; null for a storage buffer.
};

// In device-local memory, for shaders and copies.
std::optional<GpuBuffer> CreateStorageBuffer(const VulkanGpu& gpu, u64 size);
// For the CPU to fill.
std::optional<GpuBuffer> CreateUploadBuffer(const VulkanGpu& gpu, u64 size);
// For the CPU to read.
std::optional<GpuBuffer> CreateReadBackBuffer(const VulkanGpu& gpu, u64 size);

// Null when the type is -1 or the device has no more.
OwnedMemory AllocateMemory(VkDevice device, u64 size, i32 type);

}  // namespace ps2gpu::vulkan
