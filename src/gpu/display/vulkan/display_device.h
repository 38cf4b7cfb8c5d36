// The Vulkan device as the parts of the display see it, with their common way to report failures.
// Any thread may use it.
#pragma once

#include <volk.h>

#include <mutex>
#include <string>

#include "gpu/vulkan/device/vulkan_gpu.h"

namespace ps2gpu {

class DisplayDevice {
 public:
  explicit DisplayDevice(const VulkanDeviceHandles& handles) : handles_(handles) {}

  operator VkDevice() const { return handles_.device; }
  const VulkanDeviceHandles& handles() const { return handles_; }

  // True for VK_SUCCESS. Anything else is logged and becomes the error text.
  bool CheckVk(VkResult result, const char* what);
  void SetError(std::string text);
  std::string error() const;

  // Before the device's objects are destroyed.
  void Drain() const;

 private:
  const VulkanDeviceHandles handles_;
  mutable std::mutex mutex_;
  std::string error_;
};

// CheckVk for the steps before a device exists.
bool CheckVk(VkResult result, const char* what, std::string& error);

// A command buffer and the fence of its latest submission.
class CommandSlot {
 public:
  bool Create(DisplayDevice& device, VkCommandPool pool, const char* buffer_name,
              const char* fence_name);

  VkCommandBuffer commands() const { return commands_; }

  // Until the GPU is done with the buffer. A buffer that was never submitted is done at once.
  VkResult Wait(const char* reason) const;
  // The same with a short patience, whose end is only VK_TIMEOUT and no device loss.
  VkResult WaitAtMost(u64 timeout_ns) const;

  // Submits the ended buffer, with any semaphores that `info` has. Hold QueueMutex.
  VkResult Submit(VkQueue queue, VkSubmitInfo info = {});

 private:
  VkDevice device_ = VK_NULL_HANDLE;
  VkCommandBuffer commands_ = VK_NULL_HANDLE;
  OwnedFence fence_;
  bool submitted_ = false;
};

}  // namespace ps2gpu
