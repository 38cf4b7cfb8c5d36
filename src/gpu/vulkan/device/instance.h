// The Vulkan loader and instance, with the debug labels and messages that PS2HOST_VK_LABELS=1 asks
// for. For the thread that makes or destroys a device.
#pragma once

#include <volk.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace ps2gpu {

using ExtensionNames = std::vector<const char*>;

bool HasExtension(std::span<const VkExtensionProperties> extensions, std::string_view name);
// Adds the extension to the list, unless it is there, when the loader offers it.
bool AddInstanceExtension(ExtensionNames& extensions, const char* name);

// PS2HOST_VK_LEGACY: 1 draws as on Vulkan 1.2, 2 also without dynamic rendering; otherwise 0.
int VulkanLegacyLevel();
u32 RequestedVulkanApiVersion();

// False, with the reason in `error`, on a machine without Vulkan.
bool LoadVulkan(std::string* error);

class VulkanInstance {
 public:
  VulkanInstance() = default;
  VulkanInstance(const VulkanInstance&) = delete;
  VulkanInstance& operator=(const VulkanInstance&) = delete;
  ~VulkanInstance();

  // After LoadVulkan. Also loads the process's Vulkan entry points from the new instance.
  bool Create(const char* application, ExtensionNames extensions, std::string* error);

  operator VkInstance() const { return instance_; }

 private:
  void CreateVulkanDebugMessenger();

  VkInstance instance_ = VK_NULL_HANDLE;
  VkDebugUtilsMessengerEXT messenger_ = VK_NULL_HANDLE;
};

// How many errors the layers and the driver have reported through the debug messenger. Any thread.
u32 VulkanErrorsReported();

}  // namespace ps2gpu
