/*
 * Gathers Vulkan failures into one error text and tracks when submitted work is done. The text is
 * shared between threads under a mutex, and readers get a copy. CommandSlot has no lock of its
 * own: Create comes first, and each Submit must follow the end of the previous one, because it
 * resets the fence that Wait and WaitAtMost look at.
 */
#include "gpu/display/vulkan/display_device.h"

#include "base/clock.h"
#include "base/log.h"

namespace ps2gpu {

bool CheckVk(VkResult result, const char* what, std::string& error) {
  if (VkSucceeded(NoteDeviceLoss(result), what, &error)) return true;
  ps2host::Log("[display] %s", error.c_str());
  return false;
}

bool DisplayDevice::CheckVk(VkResult result, const char* what) {
  std::lock_guard lock(mutex_);
  return ps2gpu::CheckVk(result, what, error_);
}

void DisplayDevice::SetError(std::string text) {
  std::lock_guard lock(mutex_);
  error_ = std::move(text);
}

std::string DisplayDevice::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

// A device that is only taken as lost goes on running, and one that hangs would never be idle.
void DisplayDevice::Drain() const {
  constexpr u64 kPatienceNs = 5 * ps2host::kNsPerSecond;
  if (!IsDeviceLost()) return WaitDeviceIdle(*this);
  OwnedFence fence;
  std::lock_guard lock(QueueMutex);
  // An empty submission signals its fence once the work submitted to the queue before it has
  // finished, which allows a wait with a time limit.
  if (CreateFence(*this, false, fence) == VK_SUCCESS &&
      vkQueueSubmit(handles_.queue, 0, nullptr, fence) == VK_SUCCESS) {
    vkWaitForFences(*this, 1, fence.address(), VK_TRUE, kPatienceNs);
  }
}

bool CommandSlot::Create(DisplayDevice& device, VkCommandPool pool, const char* buffer_name,
                         const char* fence_name) {
  device_ = device;
  return device.CheckVk(AllocateCommandBuffer(device, pool, commands_), buffer_name) &&
         device.CheckVk(CreateFence(device, false, fence_), fence_name);
}

VkResult CommandSlot::Wait(const char* reason) const {
  return submitted_ ? VulkanGpu::WaitIdle(device_, fence_, reason) : VK_SUCCESS;
}

VkResult CommandSlot::WaitAtMost(u64 timeout_ns) const {
  if (!submitted_) return VK_SUCCESS;
  return NoteDeviceLoss(vkWaitForFences(device_, 1, fence_.address(), VK_TRUE, timeout_ns));
}

VkResult CommandSlot::Submit(VkQueue queue, VkSubmitInfo info) {
  info.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
  info.commandBufferCount = 1;
  info.pCommandBuffers = &commands_;
  vkResetFences(device_, 1, fence_.address());
  const VkResult result = vkQueueSubmit(queue, 1, &info, fence_);
  // After a failed submission nothing will signal the fence that was just reset. The waits then
  // return at once instead of hanging.
  submitted_ = result == VK_SUCCESS;
  return result;
}

}  // namespace ps2gpu
