// The memory of images. Drivers allow only a few thousand allocations, so images of up to 16 MiB
// share blocks of 64 MiB, each cut into equal slots whose size is a power of two.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <vector>

#include "gpu/vulkan/device/handles.h"

namespace ps2gpu::vulkan {

class ImageMemory {
 public:
  static constexpr u64 kBlockSize = u64{64} << 20;

  struct MemoryBlock {
    OwnedMemory memory;
    u64 size_class = 0;  // The memory type and the slot size; 0 when one image has it all.
    u32 slots_in_use = 0;
  };

  struct Slot {
    MemoryBlock* block = nullptr;
    u64 offset = 0;
  };

  struct SlotDeleter {
    ImageMemory* owner;
    u64 offset;
    void operator()(MemoryBlock* block) const { owner->FreeImageMemory({block, offset}); }
  };

  // A share of a block, given back when it goes.
  class Allocation {
   public:
    Allocation() = default;
    Allocation(ImageMemory& owner, Slot slot) : block_(slot.block, {&owner, slot.offset}) {}

    explicit operator bool() const { return block_ != nullptr; }
    VkDeviceMemory memory() const { return block_->memory; }
    u64 offset() const { return block_.get_deleter().offset; }

   private:
    std::unique_ptr<MemoryBlock, SlotDeleter> block_;
  };

  // With `keep_blocks`, only ReleaseEmptyBlocks frees a block.
  ImageMemory(VkDevice device, bool keep_blocks) : device_(device), keep_blocks_(keep_blocks) {}

  // Empty when the device has no more memory.
  Allocation AllocateImageMemory(const VkMemoryRequirements& needs, i32 type, bool unshared);
  void ReleaseEmptyBlocks();
  size_t block_count() const { return shared_.size(); }

 private:
  Allocation AllocateUnshared(u64 size, i32 type);
  bool AddBlock(u64 size_class, u64 slot_size, i32 type);
  void FreeImageMemory(Slot slot);
  void ReleaseBlock(const MemoryBlock* block);

  VkDevice device_;
  bool keep_blocks_;
  std::list<MemoryBlock> shared_;
  std::list<MemoryBlock> unshared_;
  std::map<u64, std::vector<Slot>> free_slots_;  // By size class; the last freed goes out first.
};

}  // namespace ps2gpu::vulkan
