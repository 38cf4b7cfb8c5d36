// What the JIT works out about a region before it emits any code: its basic blocks, the reads that
// can stall, and the flags that can be seen.
#pragma once

#include <span>
#include <vector>

#include "runtime/vu/interpreter/interpreter.h"
#include "runtime/vu/isa/micro_code.h"

namespace ps2host {

// How much of an upper instruction's MAC and status flags is computed.
enum class JitFlagMode : u8 { kNone, kMacAndStatus, kStickyOnly, kMacOnly };

struct JitPair : VuDecodedPair {
  JitPair(vu::InstructionPair words, u32 address) : VuDecodedPair(words), pc(address) {}

  u32 pc;
  // Control can leave the block after this pair.
  bool boundary = false;
  JitFlagMode flag_mode = JitFlagMode::kNone;
  // The lanes read whose last write may be less than its latency ago.
  std::vector<vu::VfLanes> stall_checks;
};

// Consecutive pairs that are entered only at the first.
using JitBasicBlock = std::vector<JitPair>;

class JitAnalysis {
 public:
  // With `may_skip_flags`, flags that the region itself does not read are not computed.
  JitAnalysis(vu::MicroCode code, u32 entry, std::span<const u32> reachable, bool may_skip_flags);

  // In ascending order.
  const std::vector<JitBasicBlock>& Blocks() const { return blocks_; }

  // Whether a stall check, in the block or after it, can look at this write of pair `k`.
  static bool ReadSoon(const JitBasicBlock& block, size_t k, vu::VfLanes write);

 private:
  std::vector<JitBasicBlock> blocks_;
};

}  // namespace ps2host
