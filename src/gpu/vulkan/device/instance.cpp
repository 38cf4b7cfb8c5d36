/*
 * Loads Vulkan, creates the instance and, if labels are wanted, routes driver and layer messages
 * to the log. LoadVulkan must succeed before VulkanInstance::Create, which settles the extensions,
 * creates the instance, loads its entry points and only then makes the messenger.
 * VulkanDebugLabels carries the outcome of the extension check to the messenger step.
 */
#include "gpu/vulkan/device/instance.h"

#include <algorithm>
#include <atomic>

#include "base/log.h"
#include "base/switches.h"
#include "gpu/vulkan/device/handles.h"
#include "gpu/vulkan/device/vulkan_state.h"

namespace ps2gpu {
namespace {

// Atomic because the callback runs on whichever thread made the Vulkan call.
std::atomic<u32> errors_reported{0};

VKAPI_ATTR VkBool32 VKAPI_CALL VulkanDebugCallback(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                                   VkDebugUtilsMessageTypeFlagsEXT,
                                                   const VkDebugUtilsMessengerCallbackDataEXT* data,
                                                   void*) {
  std::string labels;
  // Walks from the last label to the first, so labels "a", "b" give " < b < a". Testing before the
  // decrement ends the unsigned loop correctly, also for a count of 0.
  for (u32 i = data->cmdBufLabelCount; i-- > 0;) {
    const char* name = data->pCmdBufLabels[i].pLabelName;
    labels.append(" < ").append(name ? name : "?");
  }
  const bool error = severity == VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
  if (error) ++errors_reported;
  ps2host::Log("[vulkan] %s: %s%s%s", error ? "error" : "warning",
               data->pMessage ? data->pMessage : "", labels.empty() ? "" : "\n[vulkan]   in",
               labels.c_str());
  // VK_FALSE lets the Vulkan call that raised the message carry on.
  return VK_FALSE;
}

void EnableVulkanDebugLabels(ExtensionNames& extensions) {
  const bool wanted = ps2host::SwitchText("PS2HOST_VK_LABELS").value_or("").starts_with('1');
  // The loader is asked only when the switch is on. Without the extension the flag stays false,
  // and the instance is made without labels rather than failing.
  VulkanDebugLabels = wanted && AddInstanceExtension(extensions, VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
  if (wanted && !VulkanDebugLabels) {
    ps2host::Log("[vulkan] PS2HOST_VK_LABELS: no VK_EXT_debug_utils");
  }
}

}  // namespace

bool HasExtension(std::span<const VkExtensionProperties> extensions, std::string_view name) {
  return std::ranges::any_of(
      extensions, [&](const auto& extension) { return name == extension.extensionName; });
}

bool AddInstanceExtension(ExtensionNames& extensions, const char* name) {
  // Compares the text, not the pointers. The list keeps the caller's pointer, so the name must
  // live until the instance has been created.
  if (std::ranges::count(extensions, std::string_view(name)) != 0) return true;
  const auto offered =
      Enumerate<VkExtensionProperties>(vkEnumerateInstanceExtensionProperties, nullptr);
  if (!HasExtension(offered, name)) return false;
  extensions.push_back(name);
  return true;
}

// Only the first character counts: "1" and "12" both give 1, while an unset switch or "0" gives 0.
int VulkanLegacyLevel() {
  const std::string level = ps2host::SwitchText("PS2HOST_VK_LEGACY").value_or("");
  return level.starts_with('1') ? 1 : level.starts_with('2') ? 2 : 0;
}

u32 RequestedVulkanApiVersion() {
  return VulkanLegacyLevel() != 0 ? VK_API_VERSION_1_2 : VK_API_VERSION_1_3;
}

bool LoadVulkan(std::string* error) {
  return VkSucceeded(volkInitialize(), "volkInitialize (is there a Vulkan driver?)", error);
}

// The messenger belongs to the instance and must go first. After a failed Create both handles are
// null and nothing is destroyed.
VulkanInstance::~VulkanInstance() {
  if (messenger_) vkDestroyDebugUtilsMessengerEXT(instance_, messenger_, nullptr);
  if (instance_) vkDestroyInstance(instance_, nullptr);
}

bool VulkanInstance::Create(const char* application, ExtensionNames extensions,
                            std::string* error) {
  EnableVulkanDebugLabels(extensions);
  const VkApplicationInfo about{.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO,
                                .pApplicationName = application,
                                .apiVersion = RequestedVulkanApiVersion()};
  const VkInstanceCreateInfo info{.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO,
                                  .pApplicationInfo = &about,
                                  .enabledExtensionCount = static_cast<u32>(extensions.size()),
                                  .ppEnabledExtensionNames = extensions.data()};
  VkInstance instance = VK_NULL_HANDLE;
  if (!VkSucceeded(vkCreateInstance(&info, nullptr, &instance), "vkCreateInstance", error)) {
    return false;
  }
  instance_ = instance;
  // Extension entry points such as vkCreateDebugUtilsMessengerEXT are null until this has run, so
  // the messenger has to come after it.
  volkLoadInstance(instance_);
  CreateVulkanDebugMessenger();
  return true;
}

void VulkanInstance::CreateVulkanDebugMessenger() {
  if (!VulkanDebugLabels || !vkCreateDebugUtilsMessengerEXT) return;
  const VkDebugUtilsMessengerCreateInfoEXT info{
      .sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT,
      .messageSeverity = VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT |
                         VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT,
      .messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT |
                     VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT |
                     VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT,
      .pfnUserCallback = VulkanDebugCallback};
  vkCreateDebugUtilsMessengerEXT(instance_, &info, nullptr, &messenger_);
}

u32 VulkanErrorsReported() { return errors_reported; }

}  // namespace ps2gpu
