/*
 * Hands out descriptor sets of one layout from a growing row of pools. Allocate finds or makes a
 * pool with room, takes a set, writes its descriptors and returns it with a deleter that knows the
 * pool, so dropping the set gives its place back. The pools live in a deque because deleters hold
 * pointers to them, and adding at its end moves no element.
 */
#include "gpu/vulkan/resources/descriptors.h"

#include "gpu/vulkan/failure.h"

namespace ps2gpu::vulkan {

void SetDeleter::operator()(VkDescriptorSet set) const {
  vkFreeDescriptorSets(from->device, from->pool, 1, &set);
  ++from->room;
}

SetAllocator::SetAllocator(VkDevice device, VkShaderStageFlags stages,
                           std::vector<VkDescriptorType> types, u32 sets_per_pool)
    : device_(device), types_(std::move(types)), sets_per_pool_(sets_per_pool) {
  std::vector<VkDescriptorSetLayoutBinding> bindings;
  for (const VkDescriptorType type : types_) {
    // The size before the push is the binding number, so the first type gets binding 0.
    bindings.push_back({static_cast<u32>(bindings.size()), type, 1, stages, nullptr});
  }
  const VkDescriptorSetLayoutCreateInfo info{
      .sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO,
      .bindingCount = static_cast<u32>(bindings.size()),
      .pBindings = bindings.data()};
  Require(layout_.Create(device, vkCreateDescriptorSetLayout, info), "vkCreateDescriptorSetLayout");
}

DescriptorSet SetAllocator::Allocate(std::initializer_list<Descriptor> descriptors) {
  SetPool* pool = PoolWithRoom();
  if (!pool) return nullptr;
  const VkDescriptorSetAllocateInfo info{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO,
                                         .descriptorPool = pool->pool,
                                         .descriptorSetCount = 1,
                                         .pSetLayouts = layout_.address()};
  VkDescriptorSet set = VK_NULL_HANDLE;
  if (vkAllocateDescriptorSets(device_, &info, &set) != VK_SUCCESS) return nullptr;
  // Counted only after success, so that room matches what the deleter will give back.
  --pool->room;
  Write(set, descriptors);
  return {set, {pool}};
}

// All sets of a pool are alike, so it cannot fragment and counting them is enough.
SetPool* SetAllocator::PoolWithRoom() {
  // Newest first, as each older pool was full when the next was made; places freed in them since
  // are still found.
  for (auto pool = pools_.rbegin(); pool != pools_.rend(); ++pool) {
    if (pool->room != 0) return &*pool;
  }
  std::vector<VkDescriptorPoolSize> sizes;
  // Sizes of the same type add up: two sampled bindings with 8192 sets give 16384 descriptors,
  // enough for both in each set.
  for (const VkDescriptorType type : types_) sizes.push_back({type, sets_per_pool_});
  // SetDeleter frees sets one by one, which Vulkan allows only with the flag set here.
  const VkDescriptorPoolCreateInfo info{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO,
                                        .flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT,
                                        .maxSets = sets_per_pool_,
                                        .poolSizeCount = static_cast<u32>(sizes.size()),
                                        .pPoolSizes = sizes.data()};
  OwnedDescriptorPool pool;
  if (pool.Create(device_, vkCreateDescriptorPool, info) != VK_SUCCESS) return nullptr;
  pools_.push_back({device_, std::move(pool), sets_per_pool_});
  return &pools_.back();
}

void SetAllocator::Write(VkDescriptorSet set, std::initializer_list<Descriptor> descriptors) const {
  std::vector<VkWriteDescriptorSet> writes;
  // Descriptors come in binding order, and there must be no more of them than types. Vulkan reads
  // only the image or the buffer pointer, whichever suits the type, so both can be set.
  for (const Descriptor& descriptor : descriptors) {
    writes.push_back({.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
                      .dstSet = set,
                      .dstBinding = static_cast<u32>(writes.size()),
                      .descriptorCount = 1,
                      .descriptorType = types_[writes.size()],
                      .pImageInfo = &descriptor.image,
                      .pBufferInfo = &descriptor.buffer});
  }
  vkUpdateDescriptorSets(device_, static_cast<u32>(writes.size()), writes.data(), 0, nullptr);
}

}  // namespace ps2gpu::vulkan
