// The steps that make up a pair's code, in the order in which compiler.cpp emits them.
#pragma once

#include "runtime/vu/jit/analysis.h"
#include "runtime/vu/jit/emit_context.h"

namespace ps2host::jit {

// A pair with its surroundings.
struct Site {
  const JitPair& Pair() const { return block[k]; }
  // Null at the start of the block, where anything may have run before.
  const JitPair* Previous() const { return k == 0 ? nullptr : &block[k - 1]; }
  bool ReadSoon(vu::VfLanes write) const { return JitAnalysis::ReadSoon(block, k, write); }

  const JitBasicBlock& block;
  size_t k;
};

// timing.cpp: the stalls, and the delivery of Q and P where they can be seen.
void EmitPairHead(JitEmitContext& code, const JitPair& pair);

// lower.cpp. A VF result is left in kLowerResult.
void EmitLower(JitEmitContext& code, const JitPair& pair);
// flags.cpp and control_flow.cpp have these two kinds of lower instruction.
void EmitFlagInstruction(JitEmitContext& code, const JitPair& pair);
void EmitBranch(JitEmitContext& code, const JitPair& pair);

// upper.cpp. What the flags judge is left in kUpperResult.
void EmitUpper(JitEmitContext& code, const JitPair& pair);

// flags.cpp: computes the flags of kUpperResult, and sends them or CLIP's on their way.
void EmitFlagUpdate(JitEmitContext& code, const JitPair& pair);

// timing.cpp: commits the lower result, and records when the written lanes will be ready.
void EmitWriteBack(JitEmitContext& code, Site site);

// control_flow.cpp: counts the pair, then the E bit, the delay slot and the link to the next block.
void EmitPairEnd(JitEmitContext& code, Site site);

}  // namespace ps2host::jit
