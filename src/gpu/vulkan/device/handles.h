// Small conveniences over the Vulkan C interface: owning handles and two-call enumerations.
#pragma once

#include <volk.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "base/types.h"

namespace ps2gpu {

// Owns an object of a device. `Destroy` is the address of the loader's entry, which is read only
// when the object goes.
template <typename Handle, auto* Destroy>
class Owned {
 public:
  Owned() = default;
  Owned(Owned&& other) noexcept : device_(other.device_), handle_(other.Release()) {}
  Owned& operator=(Owned other) noexcept {
    std::swap(device_, other.device_);
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~Owned() { Reset(); }

  // Replaces the object with the one that `create` (a vkCreate... entry) makes from `info`.
  template <typename Entry, typename Info>
  VkResult Create(VkDevice device, Entry create, const Info& info) {
    Handle handle = VK_NULL_HANDLE;
    const VkResult result = create(device, &info, nullptr, &handle);
    Reset(device, result == VK_SUCCESS ? handle : VK_NULL_HANDLE);
    return result;
  }

  void Reset(VkDevice device = VK_NULL_HANDLE, Handle handle = VK_NULL_HANDLE) {
    if (handle_) (*Destroy)(device_, handle_, nullptr);
    device_ = device;
    handle_ = handle;
  }
  Handle Release() { return std::exchange(handle_, VK_NULL_HANDLE); }

  operator Handle() const { return handle_; }
  const Handle* address() const { return &handle_; }

 private:
  VkDevice device_ = VK_NULL_HANDLE;
  Handle handle_ = VK_NULL_HANDLE;
};

using OwnedBuffer = Owned<VkBuffer, &vkDestroyBuffer>;
using OwnedCommandPool = Owned<VkCommandPool, &vkDestroyCommandPool>;
using OwnedDescriptorPool = Owned<VkDescriptorPool, &vkDestroyDescriptorPool>;
using OwnedFence = Owned<VkFence, &vkDestroyFence>;
using OwnedImage = Owned<VkImage, &vkDestroyImage>;
using OwnedImageView = Owned<VkImageView, &vkDestroyImageView>;
using OwnedMemory = Owned<VkDeviceMemory, &vkFreeMemory>;
using OwnedPipeline = Owned<VkPipeline, &vkDestroyPipeline>;
using OwnedPipelineLayout = Owned<VkPipelineLayout, &vkDestroyPipelineLayout>;
using OwnedQueryPool = Owned<VkQueryPool, &vkDestroyQueryPool>;
using OwnedSampler = Owned<VkSampler, &vkDestroySampler>;
using OwnedSemaphore = Owned<VkSemaphore, &vkDestroySemaphore>;
using OwnedSetLayout = Owned<VkDescriptorSetLayout, &vkDestroyDescriptorSetLayout>;
using OwnedShaderModule = Owned<VkShaderModule, &vkDestroyShaderModule>;
using OwnedSwapchain = Owned<VkSwapchainKHR, &vkDestroySwapchainKHR>;

// Calls `entry(arguments..., &count, items)` twice, for the count and for the items.
template <typename Item, typename Entry, typename... Arguments>
std::vector<Item> Enumerate(Entry entry, Arguments... arguments) {
  u32 count = 0;
  entry(arguments..., &count, nullptr);
  std::vector<Item> items(count);
  if (count != 0) entry(arguments..., &count, items.data());
  items.resize(count);
  return items;
}

// The pool's buffers can be reset one by one.
VkResult CreateCommandPool(VkDevice device, u32 queue_family, OwnedCommandPool& pool);
// A primary buffer, which goes with its pool.
VkResult AllocateCommandBuffer(VkDevice device, VkCommandPool pool, VkCommandBuffer& buffer);
VkResult CreateFence(VkDevice device, bool signalled, OwnedFence& fence);

// Resets the buffer and begins it for one submission.
void BeginCommands(VkCommandBuffer buffer);
// Submits one ended buffer, without semaphores, under QueueMutex.
VkResult SubmitCommands(VkQueue queue, VkCommandBuffer buffer, VkFence fence);

}  // namespace ps2gpu
