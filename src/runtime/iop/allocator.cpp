/*
 * Hands out address ranges by first fit. Allocate moves a range from the free map to the used one,
 * and Free moves it back, merging it with free neighbours on either side.
 */
#include "runtime/iop/allocator.h"

#include <algorithm>

namespace ps2host::iop {

Allocator::Block Allocator::Allocate(u32 size) {
  // An empty block would share its address with the next one, and freeing it would free that.
  const u64 needed = RoundUp(std::max(size, 1u));
  // `needed` has 64 bits, so a size of 0xFFFFFFFF rounds up to 0x100000000 and fits nowhere,
  // instead of wrapping to 0.
  const auto fit =
      std::ranges::find_if(free_blocks_, [&](const auto& free) { return free.second >= needed; });
  if (fit == free_blocks_.end()) return {};

  const Block block{fit->first, static_cast<u32>(needed)};
  const u32 rest = fit->second - block.size;
  // Erasing invalidates `fit`, so its address and size are read before this.
  free_blocks_.erase(fit);
  if (rest != 0) free_blocks_[block.address + block.size] = rest;
  used_blocks_[block.address] = block.size;
  return block;
}

void Allocator::Free(u32 address) {
  const auto used = used_blocks_.extract(address);
  if (!used) return;

  u32 size = used.mapped();
  if (const auto above = free_blocks_.extract(address + size)) size += above.mapped();

  // lower_bound finds the first free block above, so the one before it is the only possible lower
  // neighbour.
  if (auto below = free_blocks_.lower_bound(address); below != free_blocks_.begin()) {
    --below;
    if (below->first + below->second == address) {
      below->second += size;
      return;
    }
  }
  free_blocks_[address] = size;
}

u32 Allocator::LargestFreeBlock() const {
  u32 largest = 0;
  for (const auto& [address, size] : free_blocks_) largest = std::max(largest, size);
  return largest;
}

}  // namespace ps2host::iop
