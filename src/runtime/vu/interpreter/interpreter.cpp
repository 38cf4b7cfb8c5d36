/*
 * Executes one pair in a fixed order: wait for its operands, apply pending results, run the lower
 * half and then the upper, commit the deferred writes, and advance the cycle.
 */
#include "runtime/vu/interpreter/interpreter.h"

#include "runtime/vu/interpreter/lower.h"
#include "runtime/vu/interpreter/upper.h"
#include "runtime/vu/native/apply_pending.h"
#include "runtime/vu/vu.h"

namespace ps2host {
namespace {

void Stall(VuPipeline& pipeline, const vu::PairInfo& pair) {
  for (const vu::VfLanes read : pair.Reads()) pipeline.WaitFor(read);
  // A unit is also waited for by its own next operation, so WAITQ and WAITP need no further work.
  if (pair.lower_kind == vu::LowerKind::kQUnit) pipeline.WaitFor(pipeline.q);
  if (pair.lower_kind == vu::LowerKind::kPUnit) pipeline.WaitFor(pipeline.p);
}

}  // namespace

VuDecodedPair::VuDecodedPair(vu::InstructionPair words) : PairInfo(words) {
  DecodeVuUpperOp(upper.MacroForm(), arithmetic);
}

u32 InterpretPair(Vu& unit, const VuDecodedPair& pair, u32 pc) {
  Stall(unit.pipeline, pair);
  VuNativeApplyPending(unit);

  // Both halves read their operands before either writes a VF register.
  vu::DeferredWrite deferred;
  const u32 target = vu::ExecuteLower(unit, pair, pc, deferred);
  vu::ExecuteUpper(unit, pair);
  // The lower word is a literal here. Storing it last means that the upper half still read the old
  // I.
  if (pair.upper.LoadsImmediate()) unit.regs.vi[lifted::kVuI] = pair.lower.bits;
  unit.pipeline.MarkWritten(deferred.Commit(unit.regs, pair.upper_write));
  unit.pipeline.MarkWritten(pair.upper_write);

  unit.regs.vi[0] = 0;
  ++unit.pipeline.cycle;
  return target;
}

}  // namespace ps2host
