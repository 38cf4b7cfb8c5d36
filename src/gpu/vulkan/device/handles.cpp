/*
 * Wraps the Vulkan calls that take a command buffer from creation to submission. A buffer comes
 * from a pool, is begun with BeginCommands, recorded and ended by the caller, and handed to
 * SubmitCommands with a fence that tells when it has finished.
 */
#include "gpu/vulkan/device/handles.h"

#include "gpu/vulkan/device/vulkan_state.h"

namespace ps2gpu {

VkResult CreateCommandPool(VkDevice device, u32 queue_family, OwnedCommandPool& pool) {
  return pool.Create(
      device, vkCreateCommandPool,
      VkCommandPoolCreateInfo{.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO,
                              .flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT,
                              .queueFamilyIndex = queue_family});
}

VkResult AllocateCommandBuffer(VkDevice device, VkCommandPool pool, VkCommandBuffer& buffer) {
  const VkCommandBufferAllocateInfo info{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO,
                                         .commandPool = pool,
                                         .level = VK_COMMAND_BUFFER_LEVEL_PRIMARY,
                                         .commandBufferCount = 1};
  return vkAllocateCommandBuffers(device, &info, &buffer);
}

VkResult CreateFence(VkDevice device, bool signalled, OwnedFence& fence) {
  VkFenceCreateInfo info{.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
  // A fence that starts signalled lets a wait before the first submission return at once; it must
  // be reset before it is submitted.
  if (signalled) info.flags = VK_FENCE_CREATE_SIGNALED_BIT;
  return fence.Create(device, vkCreateFence, info);
}

void BeginCommands(VkCommandBuffer buffer) {
  const VkCommandBufferBeginInfo info{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO,
                                      .flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT};
  // Resetting a single buffer is allowed only because CreateCommandPool sets the reset flag. The
  // GPU must have finished with the buffer.
  vkResetCommandBuffer(buffer, 0);
  vkBeginCommandBuffer(buffer, &info);
}

VkResult SubmitCommands(VkQueue queue, VkCommandBuffer buffer, VkFence fence) {
  const VkSubmitInfo info{
      .sType = VK_STRUCTURE_TYPE_SUBMIT_INFO, .commandBufferCount = 1, .pCommandBuffers = &buffer};
  // Vulkan requires that calls on one queue do not overlap.
  std::lock_guard lock(QueueMutex);
  return vkQueueSubmit(queue, 1, &info, fence);
}

}  // namespace ps2gpu
