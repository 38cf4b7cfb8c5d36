/*
 * Copies a device image into CPU memory, and gathers a device's handles into one struct. The
 * texels pass through a host-coherent buffer: the copy is recorded, submitted and waited for
 * before the buffer is mapped and read.
 */
#include "support/display/gpu_pictures.h"

namespace test {

using namespace ps2gpu;

VulkanDeviceHandles HandlesOf(const VulkanGpu& gpu) {
  return {gpu.instance(), gpu.physical_device(), gpu.device(), gpu.queue_family(), gpu.queue()};
}

std::vector<u8> ReadImage(VulkanGpu& gpu, SourceImage image, size_t texel_bytes) {
  const size_t bytes = image.size.area() * texel_bytes;
  // Declared before the buffer, so that it is destroyed after the buffer that is bound to it.
  OwnedMemory memory;
  OwnedBuffer buffer;
  buffer.Create(gpu.device(), vkCreateBuffer,
                VkBufferCreateInfo{.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO,
                                   .size = bytes,
                                   .usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT});
  VkMemoryRequirements needs;
  vkGetBufferMemoryRequirements(gpu.device(), buffer, &needs);
  // Coherent memory shows the GPU's writes without vkInvalidateMappedMemoryRanges, and Vulkan
  // makes each such memory type mappable too.
  const i32 type = gpu.FindMemoryType(needs.memoryTypeBits, VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
  memory.Create(gpu.device(), vkAllocateMemory,
                VkMemoryAllocateInfo{.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
                                     .allocationSize = needs.size,
                                     .memoryTypeIndex = static_cast<u32>(type)});
  vkBindBufferMemory(gpu.device(), buffer, memory, 0);

  const auto [width, height] = image.size;
  const VkBufferImageCopy region = BufferRegion(0, width, {0, 0, width, height});
  vkCmdCopyImageToBuffer(gpu.BeginRecording(), image.image, image_use::kCopyFrom.layout, buffer, 1,
                         &region);
  gpu.SubmitAndWait("other");

  void* mapping = nullptr;
  vkMapMemory(gpu.device(), memory, 0, bytes, 0, &mapping);
  return {static_cast<u8*>(mapping), static_cast<u8*>(mapping) + bytes};
}

}  // namespace test
