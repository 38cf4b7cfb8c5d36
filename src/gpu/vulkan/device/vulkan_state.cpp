/*
 * Selects the commands that recording code uses, and turns Vulkan results into error text or the
 * shared lost-device flag. InstallVulkanCommandPath writes globals that the recorders read, and
 * below Vulkan 1.3 it overwrites volk's global function pointers. It therefore has to run after
 * volk has loaded them and before the first draw is recorded.
 */
#include "gpu/vulkan/device/vulkan_state.h"

#include "base/log.h"
#include "base/text.h"
#include "gpu/gpu.h"

namespace ps2gpu {

const char* VulkanRenderPathName(VulkanRenderPath path, bool baked) {
  switch (path) {
    case VulkanRenderPath::kVulkan13:
      return baked ? "Vulkan 1.3, states in pipelines" : "Vulkan 1.3";
    case VulkanRenderPath::kDynamicRendering:
      return baked ? "Vulkan 1.2 + dynamic rendering, states in pipelines"
                   : "Vulkan 1.2 + dynamic rendering";
    case VulkanRenderPath::kRenderPasses:
      return baked ? "Vulkan 1.1+, render passes, states in pipelines"
                   : "Vulkan 1.1+, render passes";
  }
  return "?";
}

void InstallVulkanCommandPath(VulkanRenderPath path, bool baked) {
  const bool render_passes = path == VulkanRenderPath::kRenderPasses;
  ActiveRenderPath = path;
  StatesInPipelines = baked;
  // Reads LoadStoreOpNone, which must already be set for this device when the render pass path is
  // chosen.
  StoreOpNoneUsable = !render_passes || LoadStoreOpNone;
  if (path == VulkanRenderPath::kVulkan13) return;

  // A null here must not be called: BoundState tests StatesInPipelines before it records these
  // states.
  vkCmdBindVertexBuffers2 = baked ? nullptr : vkCmdBindVertexBuffers2EXT;
  vkCmdSetDepthCompareOp = baked ? nullptr : vkCmdSetDepthCompareOpEXT;
  vkCmdSetDepthTestEnable = baked ? nullptr : vkCmdSetDepthTestEnableEXT;
  vkCmdSetDepthWriteEnable = baked ? nullptr : vkCmdSetDepthWriteEnableEXT;
  vkCmdSetStencilOp = baked ? nullptr : vkCmdSetStencilOpEXT;
  vkCmdSetStencilTestEnable = baked ? nullptr : vkCmdSetStencilTestEnableEXT;
  vkCmdBeginRendering = render_passes ? nullptr : vkCmdBeginRenderingKHR;
  vkCmdEndRendering = render_passes ? nullptr : vkCmdEndRenderingKHR;
}

void FormatVkFailure(std::string* error, const char* what, VkResult result) {
  if (error) *error = ps2host::Format("%s failed (VkResult %d)", what, static_cast<int>(result));
}

bool VkSucceeded(VkResult result, const char* what, std::string* error) {
  if (result != VK_SUCCESS) FormatVkFailure(error, what, result);
  return result == VK_SUCCESS;
}

VkResult NoteDeviceLoss(VkResult result) {
  // The exchange yields the old value, so when several threads meet the same loss, one of them
  // logs it.
  if (result == VK_ERROR_DEVICE_LOST && !DeviceLost.exchange(true)) {
    ps2host::Log("[ps2gpu] the GPU's device was lost (VK_ERROR_DEVICE_LOST)");
  }
  return result;
}

void WaitDeviceIdle(VkDevice device) {
  std::lock_guard lock(QueueMutex);
  if (!IsDeviceLost()) NoteDeviceLoss(vkDeviceWaitIdle(device));
}

i32 FindMemoryType(VkPhysicalDevice physical, u32 type_bits, VkMemoryPropertyFlags required) {
  VkPhysicalDeviceMemoryProperties memory;
  vkGetPhysicalDeviceMemoryProperties(physical, &memory);
  for (u32 type = 0; type < memory.memoryTypeCount; ++type) {
    // Bit n of `type_bits` admits type n: with 0b0110, type 0 is passed over and types 1 and 2 are
    // considered. Properties beyond the required ones do no harm.
    const bool allowed = (type_bits >> type & 1) != 0;
    if (allowed && (memory.memoryTypes[type].propertyFlags & required) == required) {
      return static_cast<i32>(type);
    }
  }
  return -1;
}

}  // namespace ps2gpu
