// Which physical device to draw with, by which path, and with which features. The renderer's own
// device and the display's follow the same rules, so that the renderer can run on either.
// For the thread that makes a device.
#pragma once

#include <volk.h>

#include <optional>
#include <string>
#include <vector>

#include "base/types.h"
#include "gpu/vulkan/device/instance.h"
#include "gpu/vulkan/device/vulkan_state.h"

namespace ps2gpu {

std::vector<VkExtensionProperties> ListDeviceExtensions(VkPhysicalDevice physical);

// What the choice needs to know of a device.
struct DeviceTraits {
  VkPhysicalDeviceProperties properties{};
  bool layered = false;  // It is a portability subset.
  bool dynamic_rendering_extension = false;
  bool dynamic_state_extension = false;
};

DeviceTraits ReadDeviceTraits(VkPhysicalDevice physical);

// False, with the reason, for a device that cannot be used. Follows PS2HOST_VK_LEGACY and
// PS2HOST_VK_BAKED.
bool CheckVulkanDevice(const DeviceTraits& device, VulkanRenderPath& path, bool& baked,
                       std::string& reason);

// Higher is better: the device that PS2HOST_GPU names, then a discrete one.
int ScoreVulkanDevice(const VkPhysicalDeviceProperties& properties);

struct DeviceChoice {
  VkPhysicalDevice physical = VK_NULL_HANDLE;
  VkPhysicalDeviceProperties properties{};
  u32 queue_family = 0;
  VulkanRenderPath path{};
  bool baked = false;
};

// The best device with a graphics queue, which must also present to `surface` unless that is null.
// `passed_over` lists the devices that were rejected, each with its reason.
std::optional<DeviceChoice> ChooseVulkanDevice(VkInstance instance, VkSurfaceKHR surface,
                                               std::string& passed_over);

// The features and extensions to ask of a device. Its records point at each other.
struct DeviceFeatures {
  DeviceFeatures() = default;
  DeviceFeatures(const DeviceFeatures&) = delete;
  DeviceFeatures& operator=(const DeviceFeatures&) = delete;

  VkPhysicalDeviceFeatures2 core{.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2};
  VkPhysicalDeviceVulkan13Features vulkan13{
      .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES};
  VkPhysicalDeviceExtendedDynamicStateFeaturesEXT dynamic_state{
      .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_EXTENDED_DYNAMIC_STATE_FEATURES_EXT};
  VkPhysicalDeviceDynamicRenderingFeatures dynamic_rendering{
      .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DYNAMIC_RENDERING_FEATURES};
  ExtensionNames extensions;
  const char* load_store_op_none = nullptr;  // The extension that gives it, if any does.
};

// Also sets ImageFormatLists.
void FillDeviceFeatures(DeviceFeatures& features, const DeviceChoice& choice);

// Makes the device with one queue, and installs its command path.
VkResult CreateVulkanDevice(const DeviceChoice& choice, const DeviceFeatures& features,
                            VkDevice& device, VkQueue& queue);

}  // namespace ps2gpu
