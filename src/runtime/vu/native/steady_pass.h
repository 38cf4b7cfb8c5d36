// A loop pass that follows a pass of the same loop starts from a state that the loop's own
// schedule fixes: every operand it reads is ready when its pair issues, no division or EFU result
// is still due, and the only flag updates in flight are those of the pass before. Such a pass needs
// no waits, and its flags can stay in the latest ones until its end, where the updates that the
// interpreter would have delivered by then become visible and those still in flight are queued.
// That holds only where nothing in the pass reads MAC or status, and where any FCAND in it reads
// clip judgements that the queue has delivered by then.
#pragma once

#include <initializer_list>
#include <type_traits>

#include "runtime/vu/interpreter/upper.h"
#include "runtime/vu/native/pair_steps.h"
#include "runtime/vu/native/upper_ops.h"

namespace ps2host::native {

// Begin, without the waits in a following pass.
template <bool kSteady>
[[gnu::always_inline]] inline void Issue(Vu& unit, std::initializer_list<vu::VfLanes> reads,
                                         bool divides = false) {
  if constexpr (kSteady) {
    Begin(unit, {});
  } else {
    Begin(unit, reads, divides);
  }
}

// Fmac, with the MAC and status kept in the latest flags alone in a following pass.
template <bool kFast, bool kSteady>
[[gnu::always_inline]] inline void PassFmac(Vu& unit, const VuUpperOp& op) {
  if constexpr (!kSteady) {
    Fmac<kFast>(unit, op);
  } else {
    const u32 mac = MacFlags(Execute(unit.regs, op), op.dest);
    unit.pipeline.MarkWritten({op.d, op.dest});
    unit.pipeline.current.mac = mac;
    if constexpr (!kFast) MergeStatusOf(unit.pipeline.current, mac);
  }
}

// CLIP, with the judgements kept in the latest flags alone in a following pass.
template <bool kSteady>
[[gnu::always_inline]] inline void PassClip(Vu& unit, u32 s, u32 t) {
  if constexpr (kSteady) {
    native::Judge(unit, s, t);
  } else {
    native::Clip(unit, s, t);
  }
}

// A flag update of the pass that is still in flight at its end: the latest flags after the pair
// `back` pairs before the cycle that follows the pass, and whether they are clip judgements.
struct InFlight {
  VuFlags flags;
  u32 back;
  bool clip;
};

// At the end of a following pass, with `cycle` that of the pair after it: the visible flags as the
// queue leaves them after delivering every update due by the pass's last pair (the latest flags
// after the last such MAC update, `delivered`, and the clip judgements `delivered_clip`), then the
// updates still in flight, oldest first. Since the sticky status bits only grow, the last delivered
// update alone gives the visible status. The queue holds nothing else by then.
template <bool kFast>
void CommitPass(Vu& unit, const VuFlags& delivered, u32 delivered_clip,
                std::initializer_list<InFlight> in_flight) {
  VuPipeline& pipeline = unit.pipeline;
  unit.flags.mac = delivered.mac;
  unit.flags.MergeStatus(kFast ? 0 : delivered.status);
  unit.flags.clip = delivered_clip;
  for (const InFlight& update : in_flight) {
    VuFlags flags = update.flags;
    if (kFast && !update.clip) flags.status = 0;  // as Fmac<true> queues them
    pipeline.flag_ring[(pipeline.flag_head + pipeline.flag_count++) % VuPipeline::kFlagRingSize] = {
        pipeline.cycle - update.back + vu::kFlagLatency, flags, !update.clip, update.clip};
  }
}

// The passes of a loop from a clean pair boundary at its head. Each runs only when `guard_pairs`,
// the pass and all that may follow it, fit; the first with its waits unless it follows a pass of
// the loop, the others in the following form. `pass(std::bool_constant<following>)` runs one and
// answers whether the loop goes on; `after()` runs what follows the loop, and counts the last pass.
template <class Pass, class After>
[[gnu::always_inline]] inline void RunPasses(VuRunState& state, u64 max_pairs, u64 pass_pairs,
                                             u64 guard_pairs, bool after_pass, Pass pass,
                                             After after) {
  if (!after_pass) {
    if (Refuses(state, max_pairs, guard_pairs)) return;
    if (!pass(std::false_type{})) return after();
    state.pairs += pass_pairs;
  }
  for (;;) {
    if (Refuses(state, max_pairs, guard_pairs)) return;
    if (!pass(std::true_type{})) return after();
    state.pairs += pass_pairs;
  }
}

}  // namespace ps2host::native
