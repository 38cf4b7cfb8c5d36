// The upper pipeline's FMAC operations inside native blocks: the interpreter's own arithmetic, with
// the flags that the block's mode keeps.
#pragma once

#include "runtime/core/vu_upper.h"
#include "runtime/vu/interpreter/upper.h"
#include "runtime/vu/vu.h"

namespace ps2host::native {

// ExecuteVuUpperOp, compiled for the constant `op` of each caller.
[[gnu::always_inline]] inline void Execute(lifted::Context& registers, const VuUpperOp& op) {
  lifted::VuVector& target = op.accumulator ? registers.acc : registers.vf[op.d];
  vu_upper::Store(target, _mm_blendv_epi8(vu_upper::Load(target), vu_upper::Evaluate(registers, op),
                                          vu_upper::LaneMask(op.dest)));
}

// Runs `op` at the pipeline's current cycle and marks its lanes written. The exact form queues MAC
// and status; the fast form queues the MAC flags with a status of 0 and leaves the computed status
// alone. A result meant for VF00 only sets flags; one meant for ACC marks no register.
template <bool kFast>
[[gnu::always_inline]] inline void Fmac(Vu& unit, const VuUpperOp& op) {
  VuPipeline& pipeline = unit.pipeline;
  VuVector result;
  if (op.accumulator) {
    Execute(unit.regs, op);
    result = unit.regs.acc;
  } else if (op.d == 0) {
    VuUpperOpLanes(unit.regs, op, result);
  } else {
    Execute(unit.regs, op);
    result = unit.regs.vf[op.d];
    pipeline.MarkWritten({op.d, op.dest});
  }
  const u32 mac = vu::MacFlagsOf(result, op.dest);
  pipeline.current.mac = mac;
  if constexpr (kFast) {
    const u32 status = pipeline.current.status;
    pipeline.current.status = 0;
    pipeline.QueueFlags(/*clip=*/false, unit.flags);
    pipeline.current.status = status;
  } else {
    pipeline.current.MergeStatus(VuFlags::StatusOf(mac));
    pipeline.QueueFlags(/*clip=*/false, unit.flags);
  }
}

// The same without any flags.
[[gnu::always_inline]] inline void FmacWithoutFlags(Vu& unit, const VuUpperOp& op) {
  if (op.d == 0) return;
  Execute(unit.regs, op);
  unit.pipeline.MarkWritten({op.d, op.dest});
}

}  // namespace ps2host::native
