// A view of a micro memory as instruction pairs, and the walk over its control flow. Any thread.
#pragma once

#include <cstring>
#include <span>
#include <vector>

#include "runtime/vu/isa/instruction.h"

namespace ps2host::vu {

class MicroCode {
 public:
  // The size of `memory` is a power of two.
  explicit MicroCode(std::span<const u8> memory) : memory_(memory) {}

  u32 PairCount() const { return static_cast<u32>(memory_.size() / kPairBytes); }
  // The address of the pair that holds `address`, which wraps at the end of the memory.
  u32 Wrap(u32 address) const { return address & static_cast<u32>(memory_.size() - kPairBytes); }
  u32 Next(u32 pc) const { return Wrap(pc + kPairBytes); }
  u32 AfterDelaySlot(u32 pc) const { return Wrap(pc + 2 * kPairBytes); }

  // `pc` is a wrapped address.
  InstructionPair At(u32 pc) const {
    InstructionPair pair;
    std::memcpy(&pair, memory_.data() + pc, sizeof pair);
    return pair;
  }

  // Whether `bytes` lie at `offset`, wholly inside the memory.
  bool Holds(u32 offset, std::span<const std::byte> bytes) const;

  // Ascending addresses of the pairs that a run from `entry` can execute, as far as the code shows
  // it: where JR and JALR lead is not known.
  std::vector<u32> ReachablePairs(u32 entry) const;

 private:
  std::span<const u8> memory_;
};

}  // namespace ps2host::vu
