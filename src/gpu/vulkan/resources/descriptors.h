// Descriptor sets that free themselves, from pools that grow with the demand.
#pragma once

#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

#include "gpu/vulkan/device/handles.h"

namespace ps2gpu::vulkan {

// What one binding of a set points at.
struct Descriptor {
  VkDescriptorImageInfo image{};
  VkDescriptorBufferInfo buffer{};

  static Descriptor Sampled(VkImageView view, VkSampler sampler, VkImageLayout layout) {
    return {.image = {sampler, view, layout}};
  }
  static Descriptor Storage(VkImageView view) {
    return {.image = {VK_NULL_HANDLE, view, VK_IMAGE_LAYOUT_GENERAL}};
  }
  static Descriptor Buffer(VkBuffer buffer, u64 offset = 0, u64 size = VK_WHOLE_SIZE) {
    return {.buffer = {buffer, offset, size}};
  }
};

struct SetPool {
  VkDevice device;
  OwnedDescriptorPool pool;
  u32 room;
};

struct SetDeleter {
  SetPool* from = nullptr;
  void operator()(VkDescriptorSet set) const;
};
using DescriptorSet = std::unique_ptr<VkDescriptorSet_T, SetDeleter>;

// A set layout and the sets made with it, which it must outlive.
class SetAllocator {
 public:
  // The types are those of bindings 0, 1 and so on.
  SetAllocator(VkDevice device, VkShaderStageFlags stages, std::vector<VkDescriptorType> types,
               u32 sets_per_pool);

  VkDescriptorSetLayout layout() const { return layout_; }

  // A set with one descriptor for each binding; null when the device has no memory for it.
  DescriptorSet Allocate(std::initializer_list<Descriptor> descriptors);

 private:
  SetPool* PoolWithRoom();
  void Write(VkDescriptorSet set, std::initializer_list<Descriptor> descriptors) const;

  VkDevice device_;
  std::vector<VkDescriptorType> types_;
  u32 sets_per_pool_;
  OwnedSetLayout layout_;
  std::deque<SetPool> pools_;
};

}  // namespace ps2gpu::vulkan
