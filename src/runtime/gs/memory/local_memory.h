// The GS's 4 MiB of local memory. It has no lock: it belongs to the thread that runs the GS model,
// which lends it to the rasteriser's workers.
#pragma once

#include <array>
#include <memory>
#include <span>

#include "runtime/gs/memory/layout.h"

namespace ps2host::gs {

// All zero at first.
class LocalMemory {
 public:
  std::span<u8, kMemoryBytes> bytes() {
    return std::span<u8, kMemoryBytes>(reinterpret_cast<u8*>(words()), kMemoryBytes);
  }
  std::span<const u8, kMemoryBytes> bytes() const {
    return std::span<const u8, kMemoryBytes>(reinterpret_cast<const u8*>(words()), kMemoryBytes);
  }
  u32* words() { return storage_->words.data(); }
  const u32* words() const { return storage_->words.data(); }

 private:
  struct alignas(64) Storage {
    std::array<u32, kMemoryBytes / 4> words;
  };
  std::unique_ptr<Storage> storage_ = std::make_unique<Storage>();
};

// A run of blocks. `end` may lie beyond the end of the memory, where the run wraps around.
struct BlockRange {
  u32 begin = 0;
  u32 end = 0;

  constexpr bool empty() const { return end <= begin; }

  constexpr bool Overlaps(const BlockRange& other) const {
    if (empty() || other.empty()) return false;
    return (other.begin - begin) % kMemoryBlocks < end - begin ||
           (begin - other.begin) % kMemoryBlocks < other.end - other.begin;
  }

  // The shortest run that holds both.
  constexpr BlockRange Joined(const BlockRange& other) const {
    return {std::min(begin, other.begin), std::max(end, other.end)};
  }
};

}  // namespace ps2host::gs
