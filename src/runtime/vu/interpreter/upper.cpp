/*
 * Runs the upper half of a pair, writing its result straight to VF or ACC. Arithmetic results are
 * then judged for MAC and status flags, which enter `pipeline.current` and are queued towards the
 * visible flags. Minimum, maximum, conversions and ABS leave the flags alone. Clip queues its
 * judgement, while Judge stops short of that.
 */
#include "runtime/vu/interpreter/upper.h"

#include <utility>

#include "runtime/core/cop2.h"
#include "runtime/vu/interpreter/deferred_write.h"
#include "runtime/vu/vu.h"

namespace ps2host::vu {

void Judge(Vu& unit, u32 s, u32 t) {
  const auto value = [](u32 bits) { return FloatFromBits(NormalizeVuLane(bits)); };
  // Clearing the sign bit gives |w|, so the bound is never negative.
  const float bound = value(unit.regs.vf[t][FirstLane(kW)] & ~kFloatSign);
  u32 judgements = 0;
  for (const u32 lane : Lanes(kXyz)) {
    const float coordinate = value(unit.regs.vf[s][lane]);
    // Each lane has two bits, the lower for above the bound and the upper for below its negative.
    // With y = -3 and w = 2 the result is 2 << 2, or 8.
    if (coordinate > bound) judgements |= 1u << (2 * lane);
    if (coordinate < -bound) judgements |= 2u << (2 * lane);
  }
  u32& clip = unit.pipeline.current.clip;
  // Older judgements move up to make room, and the mask drops the oldest.
  clip = (clip << VuFlags::kClipJudgementBits | judgements) & VuFlags::kClipMask;
}

void Clip(Vu& unit, u32 s, u32 t) {
  Judge(unit, s, t);
  unit.pipeline.QueueFlags(/*clip=*/true, unit.flags);
}

namespace {

void SetMacFlags(Vu& unit, const VuVector& result, LaneMask dest) {
  VuPipeline& pipeline = unit.pipeline;
  const u32 mac = MacFlagsOf(result, dest);
  pipeline.current.mac = mac;
  pipeline.current.MergeStatus(VuFlags::StatusOf(mac));
  pipeline.QueueFlags(/*clip=*/false, unit.flags);
}

// The next two return the result that the flags judge, which VF0 as a destination does not keep.
VuVector Arithmetic(lifted::Context& regs, const VuUpperOp& op) {
  // The result is computed into a local so that VF0 stays untouched while the flags still see it.
  if (!op.accumulator && op.d == 0) {
    VuVector discarded;
    VuUpperOpLanes(regs, op, discarded);
    return discarded;
  }
  ExecuteVuUpperOp(regs, op);
  return op.accumulator ? regs.acc : regs.vf[op.d];
}

VuVector OuterProductSubtract(lifted::Context& regs, UpperWord word) {
  if (word.D() != 0) {
    Cop2Macro(regs, word.MacroForm());
    return regs.vf[word.D()];
  }
  // The executor drops what is meant for VF0, so borrow a register.
  constexpr u32 kBorrowed = 1;
  const VuVector borrowed = regs.vf[kBorrowed];
  cop2::OuterProductSubtract(regs, {kBorrowed, kXyz}, word.S(), word.T());
  VuVector discarded{};
  // The exchange takes the result and restores the borrowed register. The w lane of the returned
  // vector stays 0.
  CopyLanes(discarded, std::exchange(regs.vf[kBorrowed], borrowed), kXyz);
  return discarded;
}

}  // namespace

void ExecuteUpper(Vu& unit, const VuDecodedPair& pair) {
  const LaneMask dest = pair.upper.Dest();
  switch (pair.upper_kind) {
    case UpperKind::kNothing: return;
    case UpperKind::kArithmetic:
      return SetMacFlags(unit, Arithmetic(unit.regs, pair.arithmetic), dest);
    case UpperKind::kMinMax: return ExecuteVuUpperOp(unit.regs, pair.arithmetic);
    case UpperKind::kOpmsub:
      return SetMacFlags(unit, OuterProductSubtract(unit.regs, pair.upper), dest);
    case UpperKind::kItof:
    case UpperKind::kFtoi:
    case UpperKind::kAbs: return Cop2Macro(unit.regs, pair.upper.MacroForm());
    case UpperKind::kClip: return Clip(unit, pair.upper.S(), pair.upper.T());
    case UpperKind::kOpmula:
    case UpperKind::kFallback:
      Cop2Macro(unit.regs, pair.upper.MacroForm());
      // These operations leave their result in ACC, so the flags are judged from there.
      return SetMacFlags(unit, unit.regs.acc, dest);
  }
}

}  // namespace ps2host::vu
