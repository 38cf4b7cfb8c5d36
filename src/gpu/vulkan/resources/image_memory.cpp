/*
 * Shares large memory blocks among images and takes slots back for reuse. A request draws on the
 * free list of its size class, which AddBlock refills when it is empty; large or unshared requests
 * get an allocation of their own. Slots point at their block, which works because list nodes keep
 * their address.
 */
#include "gpu/vulkan/resources/image_memory.h"

#include <algorithm>
#include <bit>

#include "gpu/vulkan/resources/buffer.h"

namespace ps2gpu::vulkan {
namespace {

constexpr u64 kSmallestSlot = u64{64} << 10;
constexpr u64 kLargestSlot = u64{16} << 20;

}  // namespace

ImageMemory::Allocation ImageMemory::AllocateImageMemory(const VkMemoryRequirements& needs,
                                                         i32 type, bool unshared) {
  // A request of 100 KB gets a slot of 128 KB. Offsets are multiples of the slot size, a power of
  // two no smaller than the alignment, so they are aligned too.
  const u64 slot_size = std::bit_ceil(std::max<u64>({needs.size, needs.alignment, kSmallestSlot}));
  if (unshared || slot_size > kLargestSlot) return AllocateUnshared(needs.size, type);

  // Never 0, because the slot size is not, so 0 can mark unshared blocks.
  const u64 size_class = static_cast<u64>(type) << 32 | slot_size;
  std::vector<Slot>& free = free_slots_[size_class];
  if (free.empty() && !AddBlock(size_class, slot_size, type)) return {};
  const Slot slot = free.back();
  free.pop_back();
  ++slot.block->slots_in_use;
  return {*this, slot};
}

ImageMemory::Allocation ImageMemory::AllocateUnshared(u64 size, i32 type) {
  OwnedMemory memory = AllocateMemory(device_, size, type);
  if (!memory) return {};
  unshared_.push_back({.memory = std::move(memory)});
  return {*this, {&unshared_.back(), 0}};
}

bool ImageMemory::AddBlock(u64 size_class, u64 slot_size, i32 type) {
  OwnedMemory memory = AllocateMemory(device_, kBlockSize, type);
  if (!memory) return false;
  shared_.push_back({std::move(memory), size_class});
  // Pushed from the end, so the slot at offset 0 is taken first: 16 MiB slots go in as 48, 32, 16
  // and 0.
  for (u64 end = kBlockSize; end != 0; end -= slot_size) {
    free_slots_[size_class].push_back({&shared_.back(), end - slot_size});
  }
  return true;
}

void ImageMemory::FreeImageMemory(Slot slot) {
  MemoryBlock* block = slot.block;
  if (block->size_class == 0) {
    unshared_.remove_if([&](const MemoryBlock& other) { return &other == block; });
    return;
  }
  free_slots_[block->size_class].push_back(slot);
  if (--block->slots_in_use != 0 || keep_blocks_) return;
  // The last block of a size stays, or one image coming and going would allocate every time.
  if (std::ranges::count(shared_, block->size_class, &MemoryBlock::size_class) > 1) {
    ReleaseBlock(block);
  }
}

void ImageMemory::ReleaseEmptyBlocks() {
  for (auto next = shared_.begin(); next != shared_.end();) {
    // Steps on before the release, which destroys the node.
    const MemoryBlock& block = *next++;
    if (block.slots_in_use == 0) ReleaseBlock(&block);
  }
}

void ImageMemory::ReleaseBlock(const MemoryBlock* block) {
  // Slots go before the block, or the free list would hand out memory that is gone.
  std::erase_if(free_slots_[block->size_class], [&](Slot slot) { return slot.block == block; });
  shared_.remove_if([&](const MemoryBlock& other) { return &other == block; });
}

}  // namespace ps2gpu::vulkan
