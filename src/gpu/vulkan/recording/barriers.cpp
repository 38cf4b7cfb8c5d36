/*
 * Records the barriers that order GPU work. Images carry their last use with them, and
 * TransitionImage derives the source half of a barrier from it; the other barriers cover all
 * memory and leave the images' records alone. Each barrier is also counted.
 */
#include "gpu/vulkan/recording/barriers.h"

#include "gpu/work_counters.h"

namespace ps2gpu::vulkan {
namespace {

void GlobalBarrier(VkCommandBuffer commands, VkPipelineStageFlags from, VkAccessFlags written,
                   VkPipelineStageFlags to, VkAccessFlags accessed) {
  const VkMemoryBarrier barrier{VK_STRUCTURE_TYPE_MEMORY_BARRIER, nullptr, written, accessed};
  vkCmdPipelineBarrier(commands, from, to, 0, 1, &barrier, 0, nullptr, 0, nullptr);
  GetGpuWorkCounters().barriers.Add();
}

}  // namespace

// last_use follows the order of recording, so command buffers must be submitted in the order they
// were recorded.
void TransitionImage(VkCommandBuffer commands, GpuImage& image, const ImageUse& next) {
  const ImageUse last = std::exchange(image.last_use, next);
  const bool same_layout = last.layout == next.layout;
  if (next.writes != 0) image.companion_current = {};
  // Nothing is recorded here, yet `next` has already become the last use.
  if (same_layout && next.writes == 0) return;

  // Only earlier writes need making available; for earlier reads the stages alone give the order.
  // All levels go together, as one last_use stands for the whole image.
  const VkImageMemoryBarrier barrier{.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER,
                                     .srcAccessMask = last.writes,
                                     .dstAccessMask = next.reads | next.writes,
                                     .oldLayout = last.layout,
                                     .newLayout = next.layout,
                                     .srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
                                     .dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
                                     .image = image.image,
                                     .subresourceRange = image.AllLevels()};
  vkCmdPipelineBarrier(commands, last.stages, next.stages, 0, 0, nullptr, 0, nullptr, 1, &barrier);
  GpuWorkCounters& counters = GetGpuWorkCounters();
  (same_layout ? counters.barriers : counters.transitions).Add();
}

void FullBarrier(VkCommandBuffer commands) {
  GlobalBarrier(commands, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_ACCESS_MEMORY_WRITE_BIT,
                VK_PIPELINE_STAGE_ALL_COMMANDS_BIT,
                VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT);
}

void ComputeBarrier(VkCommandBuffer commands) {
  GlobalBarrier(commands, use::kStorage.stages, use::kStorage.writes, use::kStorage.stages,
                use::kStorage.reads | use::kStorage.writes);
}

// Makes copied data visible to the CPU, which must still wait for the commands to finish, for
// instance on a fence, before it reads.
void HostBarrier(VkCommandBuffer commands) {
  GlobalBarrier(commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_ACCESS_TRANSFER_WRITE_BIT,
                VK_PIPELINE_STAGE_HOST_BIT, VK_ACCESS_HOST_READ_BIT);
}

// Must be recorded outside a render pass. The image is left as a copy destination, so its next use
// needs a TransitionImage.
void ClearImage(VkCommandBuffer commands, GpuImage& image) {
  TransitionImage(commands, image, use::kCopyDestination);
  // A union: its zeroed colour also covers depth and stencil, so both clear to 0.
  const VkClearValue zero{};
  const VkImageSubresourceRange range = image.AllLevels();
  const VkImageLayout layout = use::kCopyDestination.layout;
  if (image.format == kDepthFormat) {
    vkCmdClearDepthStencilImage(commands, image.image, layout, &zero.depthStencil, 1, &range);
  } else {
    vkCmdClearColorImage(commands, image.image, layout, &zero.color, 1, &range);
  }
}

}  // namespace ps2gpu::vulkan
