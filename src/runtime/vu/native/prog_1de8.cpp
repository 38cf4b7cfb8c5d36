// Three two-pair programs on VU1 at 0x1DE8, 0x1DF8 and 0x1E00. The words there are not laid out
// as micro code, and every upper word has the E bit, so a run does the pair at its start, the pair
// after it, and ends:
//
//   0x1DE8  ADDq.x vf05, vf00, Q [E]        | JALR vi00, vi00
//   0x1DF0  SUB.xyzw vf06, vf00, vf00 [E]   | JALR vi05, vi00   (only its link lasts)
//   0x1DF8  MULq.xyz vf06, vf04, Q [E]      | JALR vi00, vi00
//   0x1E00  ADDx.y vf00, vf00, vf06x [E]    | LOI 0x03E00008
//   0x1E08  ADDx.yw vf00, vf00, vf08x [E]   | LQ.0 (loads nothing)
//
// The unused fields of the JALR words are set, and ignored.
#include "runtime/vu/isa/instruction.h"
#include "runtime/vu/native/apply_pending.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/protocol.h"
#include "runtime/vu/native/upper_ops.h"

namespace ps2host {
namespace {

using enum VuOperation;

constexpr u64 kPairs = 2;
constexpr u32 kLoadedI = 0x03E00008;

constexpr VuUpperOp kAddQToVf05X{kAdd, VuSource::kQ, false, 5, 0, 0, kVuLaneX};
constexpr VuUpperOp kClearVf06{kSub, VuSource::kVector, false, 6, 0, 0, kVuLanesXyzw};
constexpr VuUpperOp kScaleVf04ByQ{kMul, VuSource::kQ, false, 6, 4, 0, kVuLanesXyz};
constexpr VuUpperOp kAddVf06XToY{kAdd, VuSource::kX, false, 0, 0, 6, kVuLaneY};
constexpr VuUpperOp kAddVf08XToYw{kAdd, VuSource::kX, false, 0, 0, 8, kVuLaneY | kVuLaneW};

// JALR vi00, vi00: the link is lost in VI00, and the jump goes to VI00's pair.
u32 JumpThroughVi00(const Vu& unit) { return unit.Code().Wrap(unit.Vi(0) * vu::kPairBytes); }

template <bool kFast>
void Run1DE8(Vu& unit, VuRunState& state, u64 max_pairs) {
  constexpr u32 kStart = 0x1DE8;
  if (native::Refuses(state, max_pairs, kPairs)) return;
  VuPipeline& pipeline = unit.pipeline;
  const u64 issue = pipeline.cycle;  // the first pair reads only VF00 and Q

  VuNativeApplyPending(unit);
  const u32 target = JumpThroughVi00(unit);
  native::Fmac<kFast>(unit, kAddQToVf05X);
  native::ClearVi00(unit);
  if (native::LeavesAfterEntryPair(unit, state,
                                   {kStart, issue, true, target, /*marks_cold=*/false})) {
    return;
  }

  pipeline.cycle = issue + 1;
  native::Fmac<kFast>(unit, kClearVf06);
  unit.SetVi(5, vu::LinkValue(kStart + vu::kPairBytes));
  native::ClearVi00(unit);
  state.branch_target = target;
  native::EndProgram(unit, state, kStart + kPairs * vu::kPairBytes, kPairs, issue + 2);
}

template <bool kFast>
void Run1DF8(Vu& unit, VuRunState& state, u64 max_pairs) {
  constexpr u32 kStart = 0x1DF8;
  if (native::Refuses(state, max_pairs, kPairs)) return;
  VuPipeline& pipeline = unit.pipeline;
  pipeline.WaitFor(vu::VfLanes{4, vu::kXyz});
  const u64 issue = pipeline.cycle;

  VuNativeApplyPending(unit);
  const u32 target = JumpThroughVi00(unit);
  native::Fmac<kFast>(unit, kScaleVf04ByQ);
  native::ClearVi00(unit);
  if (native::LeavesAfterEntryPair(unit, state,
                                   {kStart, issue, true, target, /*marks_cold=*/false})) {
    return;
  }

  // The second pair waits for the product.
  pipeline.cycle = issue + 1;
  pipeline.WaitFor(vu::VfLanes{6, vu::kX});
  const u64 second = pipeline.cycle;
  native::Fmac<kFast>(unit, kAddVf06XToY);
  unit.regs.vi[lifted::kVuI] = kLoadedI;
  native::ClearVi00(unit);
  state.branch_target = target;
  native::EndProgram(unit, state, kStart + kPairs * vu::kPairBytes, kPairs, second + 1);
}

template <bool kFast>
void Run1E00(Vu& unit, VuRunState& state, u64 max_pairs) {
  constexpr u32 kStart = 0x1E00;
  if (native::Refuses(state, max_pairs, kPairs)) return;
  VuPipeline& pipeline = unit.pipeline;
  pipeline.WaitFor(vu::VfLanes{6, vu::kX});
  const u64 issue = pipeline.cycle;

  // The first pair's only result is its flags, which the fast form does not keep.
  if constexpr (!kFast) native::Fmac<kFast>(unit, kAddVf06XToY);
  unit.regs.vi[lifted::kVuI] = kLoadedI;
  native::ClearVi00(unit);
  if (native::LeavesAfterEntryPair(unit, state,
                                   {kStart, issue, true, kNoBranch, /*marks_cold=*/false})) {
    return;
  }

  pipeline.cycle = issue + 1;
  pipeline.WaitFor(vu::VfLanes{8, vu::kX});
  const u64 second = pipeline.cycle;
  native::Fmac<kFast>(unit, kAddVf08XToYw);
  native::ClearVi00(unit);
  native::EndProgram(unit, state, kStart + kPairs * vu::kPairBytes, kPairs, second + 1);
}

}  // namespace

void Native11At1DE8(Vu& unit, VuRunState& state, u64 max_pairs) {
  Run1DE8<false>(unit, state, max_pairs);
}
void Native11At1DE8Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Run1DE8<true>(unit, state, max_pairs);
}
void Native12At1DF8(Vu& unit, VuRunState& state, u64 max_pairs) {
  Run1DF8<false>(unit, state, max_pairs);
}
void Native12At1DF8Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Run1DF8<true>(unit, state, max_pairs);
}
void Native13At1E00(Vu& unit, VuRunState& state, u64 max_pairs) {
  Run1E00<false>(unit, state, max_pairs);
}
void Native13At1E00Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Run1E00<true>(unit, state, max_pairs);
}

}  // namespace ps2host
