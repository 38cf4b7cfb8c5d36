// What every user of the process's one Vulkan device shares: the queue's lock, the way that the
// device draws, and the handling of failures. Any thread may use it.
#pragma once

#include <volk.h>

#include <mutex>
#include <string>

#include "base/types.h"

namespace ps2gpu {

// Held around every submission, present and idle wait. Nothing slow is done under it.
inline std::mutex QueueMutex;

enum class VulkanRenderPath : u32 {
  kVulkan13,          // Dynamic rendering and extended dynamic state are in the core.
  kDynamicRendering,  // Vulkan 1.2 with VK_KHR_dynamic_rendering.
  kRenderPasses,      // Vulkan 1.1 or newer with render pass objects.
};

// `baked`: depth, stencil and vertex strides are fixed in each pipeline, not dynamic state.
const char* VulkanRenderPathName(VulkanRenderPath path, bool baked);

// Written while a device is made, and constant for as long as that device lives.
inline VulkanRenderPath ActiveRenderPath = VulkanRenderPath::kVulkan13;
inline bool StatesInPipelines = false;
inline bool LoadStoreOpNone = false;    // A load/store-op-none extension is enabled.
inline bool StoreOpNoneUsable = false;  // Attachments may use the "none" store operation.
inline bool ImageFormatLists = false;   // Images may carry a list of view formats.
inline bool VulkanDebugLabels = false;  // VK_EXT_debug_utils is enabled on the instance.

// Points the core names of the dynamic-state and dynamic-rendering commands at whatever the path
// has, or at nothing, so that recording code needs only one spelling of each.
void InstallVulkanCommandPath(VulkanRenderPath path, bool baked);

// Writes "<what> failed (VkResult n)" into `error`, which may be null.
void FormatVkFailure(std::string* error, const char* what, VkResult result);
// True for VK_SUCCESS; otherwise FormatVkFailure and false.
bool VkSucceeded(VkResult result, const char* what, std::string* error);

// Returns its argument. VK_ERROR_DEVICE_LOST also sets DeviceLost, with one line for each loss.
VkResult NoteDeviceLoss(VkResult result);

// Waits, under QueueMutex, until the device is idle, unless it is lost.
void WaitDeviceIdle(VkDevice device);

// The first memory type among `type_bits` that has all the required properties, or -1.
i32 FindMemoryType(VkPhysicalDevice physical, u32 type_bits, VkMemoryPropertyFlags required);

}  // namespace ps2gpu
