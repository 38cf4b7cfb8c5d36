// The interpreter: executes one instruction pair with its stalls and delayed results. It is the
// reference that the JIT and the native blocks must match. The run loop owns the control flow, and
// sets the floating-point mode that the arithmetic relies on.
#pragma once

#include "runtime/core/vu_upper.h"
#include "runtime/vu/isa/pair_info.h"

namespace ps2host {

class Vu;

struct VuDecodedPair : vu::PairInfo {
  VuDecodedPair() = default;
  explicit VuDecodedPair(vu::InstructionPair words);

  VuUpperOp arithmetic;  // for UpperKind::kArithmetic and kMinMax
};

// Returns the target of the pair's branch, or kNoBranch.
u32 InterpretPair(Vu& unit, const VuDecodedPair& pair, u32 pc);

}  // namespace ps2host
