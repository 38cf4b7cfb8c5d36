// The first-fit allocator behind IOP memory. It keeps the books only; EE thread.
#pragma once

#include <map>

#include "base/types.h"

namespace ps2host::iop {

class Allocator {
 public:
  // Block sizes are multiples of this.
  static constexpr u64 RoundUp(u64 size) { return (size + 15) / 16 * 16; }

  struct Block {
    u32 address = 0;  // 0: nothing fits
    u32 size = 0;
  };

  Allocator(u32 begin, u32 end) : free_blocks_{{begin, end - begin}} {}

  Block Allocate(u32 size);
  // Ignores an address that is not the start of a block in use.
  void Free(u32 address);
  u32 LargestFreeBlock() const;

 private:
  // Address to size. Two free blocks never touch.
  std::map<u32, u32> free_blocks_;
  std::map<u32, u32> used_blocks_;
};

}  // namespace ps2host::iop
