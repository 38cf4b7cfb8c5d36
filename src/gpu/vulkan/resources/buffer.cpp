/*
 * Makes buffers that each have their own memory allocation. The three public creators differ only
 * in usage flags and memory properties, and CreateBuffer does the rest: it creates the handle,
 * picks a memory type, allocates, binds, and maps if the CPU needs access. When a step fails the
 * answer is null, and the owning handles release what was made so far.
 */
#include "gpu/vulkan/resources/buffer.h"

namespace ps2gpu::vulkan {
namespace {

constexpr VkMemoryPropertyFlags kMappable =
    VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;

std::optional<GpuBuffer> CreateBuffer(const VulkanGpu& gpu, u64 size, VkBufferUsageFlags usage,
                                      VkMemoryPropertyFlags required,
                                      VkMemoryPropertyFlags preferred = 0) {
  const VkDevice device = gpu.device();
  GpuBuffer made{.size = size};
  const VkBufferCreateInfo info{
      .sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO, .size = size, .usage = usage};
  if (made.buffer.Create(device, vkCreateBuffer, info) != VK_SUCCESS) return std::nullopt;

  VkMemoryRequirements needs;
  vkGetBufferMemoryRequirements(device, made.buffer, &needs);
  i32 type = gpu.FindMemoryType(needs.memoryTypeBits, required | preferred);
  // A preferred property is only a wish: read-back buffers ask for cached memory, but settle for
  // plain coherent memory where no type offers both.
  if (type < 0) type = gpu.FindMemoryType(needs.memoryTypeBits, required);
  made.memory = AllocateMemory(device, needs.size, type);
  if (!made.memory || vkBindBufferMemory(device, made.buffer, made.memory, 0) != VK_SUCCESS) {
    return std::nullopt;
  }

  // Device-local buffers ask for other flags and keep a null pointer. The mapping lasts as long as
  // the memory, since freeing memory also unmaps it.
  if (required == kMappable) {
    void* mapped = nullptr;
    if (vkMapMemory(device, made.memory, 0, size, 0, &mapped) != VK_SUCCESS) return std::nullopt;
    made.mapped = static_cast<u8*>(mapped);
  }
  return made;
}

}  // namespace

OwnedMemory AllocateMemory(VkDevice device, u64 size, i32 type) {
  OwnedMemory memory;
  const VkMemoryAllocateInfo info{.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
                                  .allocationSize = size,
                                  .memoryTypeIndex = static_cast<u32>(type)};
  // A type of -1 turns into 4294967295 in the cast above, so it must not reach Vulkan; the handle
  // then stays empty.
  if (type >= 0) memory.Create(device, vkAllocateMemory, info);
  return memory;
}

std::optional<GpuBuffer> CreateStorageBuffer(const VulkanGpu& gpu, u64 size) {
  return CreateBuffer(gpu, size,
                      VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT |
                          VK_BUFFER_USAGE_STORAGE_BUFFER_BIT,
                      VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
}

std::optional<GpuBuffer> CreateUploadBuffer(const VulkanGpu& gpu, u64 size) {
  return CreateBuffer(gpu, size,
                      VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_VERTEX_BUFFER_BIT |
                          VK_BUFFER_USAGE_INDEX_BUFFER_BIT | VK_BUFFER_USAGE_STORAGE_BUFFER_BIT,
                      kMappable);
}

std::optional<GpuBuffer> CreateReadBackBuffer(const VulkanGpu& gpu, u64 size) {
  return CreateBuffer(gpu, size, VK_BUFFER_USAGE_TRANSFER_DST_BIT, kMappable,
                      VK_MEMORY_PROPERTY_HOST_CACHED_BIT);
}

}  // namespace ps2gpu::vulkan
