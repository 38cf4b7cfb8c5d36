/*
 * Picks a physical device, settles how the renderer will begin its passes and set its pipeline
 * state on it, and creates the logical device with one queue. ChooseVulkanDevice comes first, then
 * FillDeviceFeatures with its choice, then CreateVulkanDevice with both. The feature records are
 * linked by address inside DeviceFeatures, so the filled object must stay where it is until the
 * device has been created. The last two steps also set flags outside the device that describe what
 * it can do.
 */
#include "gpu/vulkan/device/device_choice.h"

#include "base/switches.h"
#include "base/text.h"
#include "gpu/gpu.h"
#include "gpu/vulkan/device/handles.h"

namespace ps2gpu {
namespace {

constexpr char kPortabilitySubset[] = "VK_KHR_portability_subset";

// Takes the first family that has graphics and, when there is a surface, can present to it as
// well. One queue then serves both purposes, so a device that offers them only in separate
// families yields nothing.
std::optional<u32> FindQueueFamily(VkPhysicalDevice physical, VkSurfaceKHR surface) {
  const auto families =
      Enumerate<VkQueueFamilyProperties>(vkGetPhysicalDeviceQueueFamilyProperties, physical);
  for (u32 family = 0; family < families.size(); ++family) {
    if ((families[family].queueFlags & VK_QUEUE_GRAPHICS_BIT) == 0) continue;
    // Starts as false, so a support query that fails counts as unable to present.
    VkBool32 presents = VK_FALSE;
    if (surface) vkGetPhysicalDeviceSurfaceSupportKHR(physical, family, surface, &presents);
    if (!surface || presents) return family;
  }
  return std::nullopt;
}

// Inserts the record right behind the head: chaining A and then B gives head, B, A. The record
// must outlive the chain and may be added only once, or the list would loop.
template <typename Record>
void Chain(VkPhysicalDeviceFeatures2& head, Record& record) {
  record.pNext = head.pNext;
  head.pNext = &record;
}

// Vulkan refuses to create a device with a feature that it lacks, so each wanted feature is copied
// from what the device supports. A missing one stays off and causes no failure here.
void EnableCoreFeatures(VkPhysicalDeviceFeatures& enabled, VkPhysicalDevice physical) {
  VkPhysicalDeviceFeatures supported;
  vkGetPhysicalDeviceFeatures(physical, &supported);
  using Features = VkPhysicalDeviceFeatures;
  for (const auto feature :
       {&Features::robustBufferAccess, &Features::dualSrcBlend, &Features::logicOp,
        &Features::samplerAnisotropy, &Features::textureCompressionBC,
        &Features::shaderClipDistance, &Features::shaderCullDistance}) {
    enabled.*feature = supported.*feature;
  }
}

// The 1.3 path returns early because extended dynamic state is core there and needs neither an
// extension nor a feature record. The render pass path adds nothing for rendering, and baked
// pipelines do without the dynamic state extension.
void EnableRenderPath(DeviceFeatures& features, VulkanRenderPath path, bool baked) {
  if (path == VulkanRenderPath::kVulkan13) {
    features.vulkan13.dynamicRendering = VK_TRUE;
    Chain(features.core, features.vulkan13);
    return;
  }
  if (path == VulkanRenderPath::kDynamicRendering) {
    features.extensions.push_back(VK_KHR_DYNAMIC_RENDERING_EXTENSION_NAME);
    features.dynamic_rendering.dynamicRendering = VK_TRUE;
    Chain(features.core, features.dynamic_rendering);
  }
  if (!baked) {
    features.extensions.push_back(VK_EXT_EXTENDED_DYNAMIC_STATE_EXTENSION_NAME);
    features.dynamic_state.extendedDynamicState = VK_TRUE;
    Chain(features.core, features.dynamic_state);
  }
}

}  // namespace

std::vector<VkExtensionProperties> ListDeviceExtensions(VkPhysicalDevice physical) {
  return Enumerate<VkExtensionProperties>(vkEnumerateDeviceExtensionProperties, physical, nullptr);
}

DeviceTraits ReadDeviceTraits(VkPhysicalDevice physical) {
  DeviceTraits traits;
  vkGetPhysicalDeviceProperties(physical, &traits.properties);
  const auto extensions = ListDeviceExtensions(physical);
  traits.layered = HasExtension(extensions, kPortabilitySubset);
  // vkGetPhysicalDeviceFeatures2 is core only from 1.1. An older device leaves with its properties
  // and the layered flag, which is enough for CheckVulkanDevice to refuse it.
  if (traits.properties.apiVersion < VK_API_VERSION_1_1) return traits;

  DeviceFeatures query;
  // A record may be chained only if the device knows its extension. Being listed is not enough
  // either: the traits take the feature bit that the query fills in.
  if (HasExtension(extensions, VK_KHR_DYNAMIC_RENDERING_EXTENSION_NAME)) {
    Chain(query.core, query.dynamic_rendering);
  }
  if (HasExtension(extensions, VK_EXT_EXTENDED_DYNAMIC_STATE_EXTENSION_NAME)) {
    Chain(query.core, query.dynamic_state);
  }
  vkGetPhysicalDeviceFeatures2(physical, &query.core);
  traits.dynamic_rendering_extension = query.dynamic_rendering.dynamicRendering;
  traits.dynamic_state_extension = query.dynamic_state.extendedDynamicState;
  return traits;
}

// On refusal the reason is set and the path left alone, though baked has already been written. A
// 1.3 device takes the core path at legacy level 0. With both extensions present, level 1 gives it
// kDynamicRendering and level 2 kRenderPasses.
bool CheckVulkanDevice(const DeviceTraits& device, VulkanRenderPath& path, bool& baked,
                       std::string& reason) {
  const u32 version = device.properties.apiVersion;
  const int legacy_level = VulkanLegacyLevel();
  baked = ps2host::SwitchText("PS2HOST_VK_BAKED").value_or("").starts_with('1');
  if (device.layered) {
    reason = "a Vulkan layered over another API";
    return false;
  }
  if (version < VK_API_VERSION_1_1) {
    reason = ps2host::Format("Vulkan %u.%u.%u, 1.1 needed", VK_API_VERSION_MAJOR(version),
                             VK_API_VERSION_MINOR(version), VK_API_VERSION_PATCH(version));
    return false;
  }
  if (legacy_level == 0 && version >= VK_API_VERSION_1_3) {
    path = VulkanRenderPath::kVulkan13;
    return true;
  }
  // Without the dynamic state extension the pipelines have to be baked, whatever the switch says.
  baked = baked || !device.dynamic_state_extension;
  // The version test matters because what the dynamic rendering extension depends on is core from
  // 1.2, so its own name is the only one to enable.
  const bool dynamic_rendering =
      legacy_level != 2 && version >= VK_API_VERSION_1_2 && device.dynamic_rendering_extension;
  path = dynamic_rendering ? VulkanRenderPath::kDynamicRendering : VulkanRenderPath::kRenderPasses;
  return true;
}

// The bonus outweighs the device type: a preferred integrated GPU scores 11, a discrete one that
// is not preferred 2.
int ScoreVulkanDevice(const VkPhysicalDeviceProperties& properties) {
  const int score = properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU ? 2 : 1;
  return IsPreferredGpu(properties.deviceName) ? score + 10 : score;
}

std::optional<DeviceChoice> ChooseVulkanDevice(VkInstance instance, VkSurfaceKHR surface,
                                               std::string& passed_over) {
  std::optional<DeviceChoice> best;
  for (const auto physical : Enumerate<VkPhysicalDevice>(vkEnumeratePhysicalDevices, instance)) {
    const DeviceTraits traits = ReadDeviceTraits(physical);
    DeviceChoice choice{.physical = physical, .properties = traits.properties};
    if (std::string reason; !CheckVulkanDevice(traits, choice.path, choice.baked, reason)) {
      if (!passed_over.empty()) passed_over += ", ";
      passed_over += std::string(traits.properties.deviceName) + " (" + reason + ")";
      continue;
    }
    const std::optional<u32> family = FindQueueFamily(physical, surface);
    // A device without a fitting queue family is skipped without an entry in passed_over.
    if (!family) continue;
    choice.queue_family = *family;
    // Strictly greater, so the first device listed wins a tie.
    if (!best || ScoreVulkanDevice(choice.properties) > ScoreVulkanDevice(best->properties)) {
      best = choice;
    }
  }
  return best;
}

void FillDeviceFeatures(DeviceFeatures& features, const DeviceChoice& choice) {
  EnableCoreFeatures(features.core.features, choice.physical);
  EnableRenderPath(features, choice.path, choice.baked);

  const auto offered = ListDeviceExtensions(choice.physical);
  const auto add = [&](const char* name) {
    const bool listed = HasExtension(offered, name);
    if (listed) features.extensions.push_back(name);
    return listed;
  };
  // From 1.2 the format list is core, and the short circuit then keeps the extension's name off
  // the list.
  ImageFormatLists = choice.properties.apiVersion >= VK_API_VERSION_1_2 ||
                     add(VK_KHR_IMAGE_FORMAT_LIST_EXTENSION_NAME);
  // Vulkan requires this extension to be enabled on a device that lists it.
  add(kPortabilitySubset);
  // The KHR name is tried first and the EXT one only if that is not listed, so at most one is
  // added and back() is its name.
  if (add(VK_KHR_LOAD_STORE_OP_NONE_EXTENSION_NAME) ||
      add(VK_EXT_LOAD_STORE_OP_NONE_EXTENSION_NAME)) {
    features.load_store_op_none = features.extensions.back();
  }
}

VkResult CreateVulkanDevice(const DeviceChoice& choice, const DeviceFeatures& features,
                            VkDevice& device, VkQueue& queue) {
  const float priority = 1.0f;
  const VkDeviceQueueCreateInfo queue_info{.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO,
                                           .queueFamilyIndex = choice.queue_family,
                                           .queueCount = 1,
                                           .pQueuePriorities = &priority};
  // The core features travel in the pNext chain, and Vulkan then demands that pEnabledFeatures
  // stay null.
  const VkDeviceCreateInfo info{
      .sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO,
      .pNext = &features.core,
      .queueCreateInfoCount = 1,
      .pQueueCreateInfos = &queue_info,
      .enabledExtensionCount = static_cast<u32>(features.extensions.size()),
      .ppEnabledExtensionNames = features.extensions.data()};
  const VkResult result = vkCreateDevice(choice.physical, &info, nullptr, &device);
  if (result != VK_SUCCESS) {
    device = VK_NULL_HANDLE;
    return result;
  }
  // Reached only on success, so a failed creation leaves this flag, the command path and the queue
  // as they were.
  LoadStoreOpNone = features.load_store_op_none != nullptr;
  InstallVulkanCommandPath(choice.path, choice.baked);
  vkGetDeviceQueue(device, choice.queue_family, 0, &queue);
  return VK_SUCCESS;
}

}  // namespace ps2gpu
