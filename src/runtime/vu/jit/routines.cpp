/*
 * Carries out the calls that generated code makes: delivering due results, issuing divisions and
 * EFU operations, kicking, and running instructions through the shared executors. Routines that
 * depend on time first store the caller's cycle in the pipeline, whose own copy may be behind. A
 * staged lower instruction takes two calls, JitStagedFallback and then JitCommitStaged, with the
 * stage holding its results in between.
 */
#include "runtime/vu/jit/routines.h"

#include <cmath>

#include "runtime/core/cop2.h"
#include "runtime/vu/interpreter/efu.h"
#include "runtime/vu/jit/block_cache.h"
#include "runtime/vu/native/apply_pending.h"
#include "runtime/vu/vu.h"

namespace ps2host {
namespace {

template <class Work>
bool Guarded(JitStage* stage, Work work) noexcept {
  try {
    work();
    return true;
  } catch (...) {
    stage->failure = std::current_exception();
    return false;
  }
}

// Rounding toward zero keeps a result finite, and flushing keeps it normal.
u32 QResult(vu::LowerOp op, u32 s_bits, u32 t_bits) {
  const float s = FloatFromBits(NormalizeVuLane(s_bits));
  const float t = FloatFromBits(NormalizeVuLane(t_bits));
  if (op == vu::LowerOp::kDiv)
    return t == 0 ? SaturatedQuotient(s_bits, t_bits) : BitsOfFloat(s / t);
  // The sign of t is dropped: -4 gives 2.
  if (op == vu::LowerOp::kSqrt) return BitsOfFloat(std::sqrt(std::fabs(t)));
  // Passing 0 for t's bits drops its sign here too, as fabs does below.
  if (t == 0) return SaturatedQuotient(s_bits, 0);
  // The division runs in double, so narrowing to float comes last. With s = 1 and t = -4 the
  // result is 0.5.
  return BitsOfFloat(static_cast<float>(s / std::sqrt(double{std::fabs(t)})));
}

}  // namespace

void JitApplyPending(Vu* unit, u64 cycle) noexcept {
  unit->pipeline.cycle = cycle;
  VuNativeApplyPending(*unit);
}

void JitDrainFlagRing(Vu* unit, u64 cycle) noexcept {
  unit->pipeline.cycle = cycle;
  unit->pipeline.DeliverFlags(unit->flags);
}

void JitDivIssue(Vu* unit, u32 lower_word, u64 cycle) noexcept {
  const vu::LowerWord word{{lower_word}};
  // The operands are read and the result computed now; the pipeline holds it back for the
  // operation's latency.
  const u32 result = QResult(word.Op(), unit->regs.vf[word.S()][word.SLane()],
                             unit->regs.vf[word.T()][word.TLane()]);
  unit->pipeline.cycle = cycle;
  unit->pipeline.Issue(unit->pipeline.q, result, vu::ResultLatency(word.Op()));
}

void JitEfuIssue(Vu* unit, u32 lower_word, u64 cycle) noexcept {
  unit->pipeline.cycle = cycle;
  vu::IssueEfu(*unit, {{lower_word}});
}

bool JitXgKick(Vu* unit, JitStage* stage, u32 quadword) noexcept {
  return Guarded(stage, [&] { unit->XgKick(quadword); });
}

bool JitUpperFallback(Vu* unit, JitStage* stage, u32 upper_word) noexcept {
  return Guarded(stage,
                 [&] { Cop2Macro(unit->regs, vu::InstructionWord{upper_word}.MacroForm()); });
}

bool JitStagedFallback(Vu* unit, JitStage* stage, u32 lower_word) noexcept {
  // Cleared first, so that nothing from an earlier instruction can be committed again.
  stage->lower_result = {};
  return Guarded(stage, [&] { stage->lower_result.StageMacro(unit->regs, {{lower_word}}); });
}

void JitCommitStaged(Vu* unit, JitStage* stage, u32 upper_write, u64 cycle) noexcept {
  // 0x5C unpacks to register 5 and lanes 0xC.
  const vu::VfLanes upper{upper_write >> vu::kLaneCount, upper_write & vu::kXyzw};
  unit->pipeline.cycle = cycle;
  unit->pipeline.MarkWritten(stage->lower_result.Commit(unit->regs, upper));
}

}  // namespace ps2host
