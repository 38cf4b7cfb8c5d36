// Generated code for the pipeline: stalls before a pair, and the write-back and ready cycles after.
#include "runtime/vu/jit/routines.h"
#include "runtime/vu/jit/translate.h"

namespace ps2host::jit {
namespace {

using namespace x64;
using vu::LowerKind;
using vu::UpperKind;
using vu::VfLanes;

Operand ReadyCycle(const JitEmitContext& code, u32 reg, u32 lane) {
  return code.unit(code.unit->pipeline.vf_ready[reg][lane]);
}

void WaitUntil(JitEmitContext& code, Operand cycle) {
  code.Op(Alu::kCmp, kCycle, cycle);
  code.MovIf(Condition::kBelow, kCycle, cycle);
}

void WaitFor(JitEmitContext& code, const VuPipeline::Pending& result) {
  code.Op(Alu::kCmp, code.unit(result.waiting), 0);
  code.Unless(Condition::kEqual, [&] { WaitUntil(code, code.unit(result.due)); });
}

// Q lies among the control registers, where a register number above 15 can read it.
bool ReadsQAsInteger(const JitPair& pair) {
  const vu::LowerWord word = pair.lower;
  switch (pair.lower_op) {
    case vu::LowerOp::kNone:
    case vu::LowerOp::kMove:
    case vu::LowerOp::kMr32: return false;
    case vu::LowerOp::kSq:
    case vu::LowerOp::kSqi:
    case vu::LowerOp::kSqd: return word.T() == lifted::kVuQ;
    default:
      return word.S() == lifted::kVuQ ||
             (word.T() == lifted::kVuQ && pair.lower_kind != LowerKind::kLoad);
  }
}

// Results are delivered late: only before a pair that can tell.
bool SeesQOrP(const JitPair& pair) {
  const bool lower_sees =
      pair.lower_kind == LowerKind::kQUnit || pair.lower_kind == LowerKind::kPUnit ||
      pair.lower_kind == LowerKind::kStaged || pair.lower_op == vu::LowerOp::kMfp;
  const bool upper_sees =
      pair.upper_kind == UpperKind::kFallback ||
      (pair.upper_kind == UpperKind::kArithmetic && pair.arithmetic.source == VuSource::kQ);
  return lower_sees || upper_sees || ReadsQAsInteger(pair);
}

void RecordReadyCycles(JitEmitContext& code, VfLanes write) {
  code.Lea(rax, Memory(8, kCycle, vu::kVfLatency));
  for (const u32 lane : vu::Lanes(write.lanes)) code.Mov(ReadyCycle(code, write.reg, lane), rax);
}

void CommitLowerResult(JitEmitContext& code, Site site) {
  const JitPair& pair = site.Pair();
  const VfLanes write = pair.lower_write.Without(pair.upper_write);
  if (write.Empty()) return;
  if (pair.lower_kind == LowerKind::kLoad) {
    code.StoreLanes(code.Vf(write.reg), kLowerResult, write.lanes);
    if (site.ReadSoon(write)) RecordReadyCycles(code, write);
    return;
  }
  // A move that changes nothing is no write. Whether it does is hard to predict, and matters only
  // to the ready cycles, or where the upper half ran through the fallback and may write anything.
  const bool read_soon = site.ReadSoon(write);
  if (!read_soon && pair.upper_kind != UpperKind::kFallback) {
    return code.StoreLanes(code.Vf(write.reg), kLowerResult, write.lanes);
  }
  code.Op(Alu::kCmp, code.frame(&Frame::move_changes), 0);
  code.Unless(Condition::kEqual, [&] {
    code.StoreLanes(code.Vf(write.reg), kLowerResult, write.lanes);
    if (read_soon) RecordReadyCycles(code, write);
  });
}

void TrackFiniteLanes(JitFiniteLanes& finite, const JitPair& pair) {
  const UpperKind kind = pair.upper_kind;
  if (kind == UpperKind::kFallback || pair.lower_kind == LowerKind::kStaged) {
    finite = {};
    return;
  }
  finite.Set(pair.lower_write.reg, pair.lower_write.lanes, false);
  // Rounding toward zero turns an overflow into the largest finite value.
  finite.Set(pair.upper_write.reg, pair.upper_write.lanes,
             kind != UpperKind::kMinMax && kind != UpperKind::kFtoi);
  if (kind == UpperKind::kOpmula)
    finite.Set(JitFiniteLanes::kAcc, pair.upper.Dest() & vu::kXyz, true);
  if (kind == UpperKind::kArithmetic && pair.arithmetic.accumulator) {
    finite.Set(JitFiniteLanes::kAcc, pair.upper.Dest(), true);
  }
}

}  // namespace

void EmitPairHead(JitEmitContext& code, const JitPair& pair) {
  for (const VfLanes read : pair.stall_checks) {
    for (const u32 lane : vu::Lanes(read.lanes)) WaitUntil(code, ReadyCycle(code, read.reg, lane));
  }
  const VuPipeline& pipeline = code.unit->pipeline;
  if (pair.lower_kind == LowerKind::kQUnit) WaitFor(code, pipeline.q);
  if (pair.lower_kind == LowerKind::kPUnit) WaitFor(code, pipeline.p);
  if (SeesQOrP(pair)) {
    code.Op(Alu::kCmp, code.unit(pipeline.next_due), kCycle);
    code.Unless(Condition::kAbove, [&] { code.Call(JitApplyPending, {kCycle}); });
  }
}

void EmitWriteBack(JitEmitContext& code, Site site) {
  const JitPair& pair = site.Pair();
  if (pair.lower_kind == LowerKind::kStaged) {
    const u32 upper_write = pair.upper_write.reg << vu::kLaneCount | pair.upper_write.lanes;
    code.Call(JitCommitStaged, {code.frame(&Frame::stage), upper_write, kCycle});
  } else {
    CommitLowerResult(code, site);
  }
  if (site.ReadSoon(pair.upper_write)) RecordReadyCycles(code, pair.upper_write);
  // Nothing in a region writes VI0, but the EE may have.
  if (site.k == 0) code.Mov(code.ViSlot(0), 0);
  TrackFiniteLanes(code.finite, pair);
}

}  // namespace ps2host::jit
