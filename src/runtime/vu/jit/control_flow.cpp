// Generated code for branches, delay slots and the E bit. A branch only decides, into the frame;
// the end of the next pair acts on it.
#include "runtime/vu/jit/translate.h"

namespace ps2host::jit {
namespace {

using namespace x64;
using enum vu::LowerOp;

u32 StaticTarget(const JitEmitContext& code, const JitPair& pair) {
  return code.unit->Code().Wrap(pair.lower.BranchTarget(pair.pc));
}

// Compares the branch's operands, and returns the condition under which it is taken.
Condition CompareOperands(JitEmitContext& code, const JitPair& pair) {
  // The registers count as signed 16-bit values: 0xFFFF becomes -1, so kIbltz takes the branch.
  code.MovSignExtended(eax, code.ViSlot(pair.lower.S()).As(2));
  if (pair.lower_op == kIbeq || pair.lower_op == kIbne) {
    code.MovSignExtended(ecx, code.ViSlot(pair.lower.T()).As(2));
    code.Op(Alu::kCmp, eax, ecx);
  } else {
    code.Op(Alu::kCmp, eax, 0);
  }
  switch (pair.lower_op) {
    case kIbeq: return Condition::kEqual;
    case kIbne: return Condition::kNotEqual;
    case kIbltz: return Condition::kLess;
    case kIbgtz: return Condition::kGreater;
    case kIblez: return Condition::kLessOrEqual;
    default: return Condition::kGreaterOrEqual;
  }
}

void EndIfPending(JitEmitContext& code, u32 next) {
  static constexpr VuRunState kSampleState;
  code.Op(Alu::kCmp, code.frame(&Frame::end_pending), 0);
  code.Unless(Condition::kEqual, [&] {
    // rcx is free as scratch, and the exit loads the state pointer again for itself.
    code.Mov(rcx, code.frame(&Frame::state));
    code.Mov(JitFieldOffsets(kSampleState, rcx)(&VuRunState::ended), 1);
    code.LeaveAt(next);
  });
}

// This pair's own branch, if it has one, becomes the pending one. Keeps eax.
void PendOwnBranch(JitEmitContext& code, const JitPair& pair) {
  const Operand pending = code.frame(&Frame::pending_target);
  // Clears the target that is being taken; otherwise the next pair would branch again.
  if (!pair.IsBranch()) return code.Mov(pending, kNoBranch);
  code.Mov(ecx, code.frame(&Frame::own_target));
  code.Mov(pending, ecx);
}

void TakePendingBranch(JitEmitContext& code, Site site) {
  // eax keeps the target across PendOwnBranch, because the exit expects the address there.
  code.Mov(eax, code.frame(&Frame::pending_target));
  code.Op(Alu::kCmp, eax, static_cast<i32>(kNoBranch));
  code.Unless(Condition::kEqual, [&] {
    PendOwnBranch(code, site.Pair());
    const JitPair* branch = site.Previous();
    // The target is known only at run time, when the branch was indirect or lies outside this
    // block. The run then leaves with the target in eax.
    if (branch == nullptr || vu::IsIndirectBranch(branch->lower_op)) return code.JumpTo(code.exit);
    // A direct branch has a fixed target, so the code can go straight to its block if the region
    // contains it.
    code.JumpToPc(StaticTarget(code, *branch));
  });
}

}  // namespace

void EmitBranch(JitEmitContext& code, const JitPair& pair) {
  const Operand own_target = code.frame(&Frame::own_target);
  if (vu::IsIndirectBranch(pair.lower_op)) {
    code.LoadVi(eax, pair.lower.S());
    // The register counts pairs, and the shift makes that a byte address. The mask then wraps it
    // into micro memory, which requires a size that is a power of two.
    code.Shl(eax, std::countr_zero(vu::kPairBytes));
    code.Op(Alu::kAnd, eax, static_cast<i32>(code.unit->micro.size() - 1));
    code.Mov(own_target, eax);
  } else if (vu::IsUnconditionalBranch(pair.lower_op)) {
    code.Mov(own_target, StaticTarget(code, pair));
  } else {
    const Condition taken = CompareOperands(code, pair);
    // The conditional move takes no immediate, so both outcomes go into registers first. Mov
    // leaves the processor's flags alone, so the comparison still counts below.
    code.Mov(eax, kNoBranch);
    code.Mov(ecx, StaticTarget(code, pair));
    code.MovIf(taken, eax, ecx);
    code.Mov(own_target, eax);
  }
  // The link is written after the target was read, so kJalr works with the same register for both.
  if ((pair.lower_op == kBal || pair.lower_op == kJalr) && code.IsWritableVi(pair.lower.T())) {
    code.Mov(code.ViSlot(pair.lower.T()), vu::LinkValue(pair.pc));
  }
}

void EmitPairEnd(JitEmitContext& code, Site site) {
  const JitPair& pair = site.Pair();
  const JitPair* previous = site.Previous();
  const u32 next = code.unit->Code().Next(pair.pc);
  // Both counters advance before any way out below, so the exit saves them with this pair
  // included.
  code.Op(Alu::kAdd, kCycle, 1);
  code.Op(Alu::kAdd, kPairs, 1);

  // Within a block the previous pair tells whether an end can be pending, and mostly no test is
  // emitted. The first pair has no such neighbour and must test at run time.
  if (previous == nullptr || previous->upper.EndsProgram()) EndIfPending(code, next);
  // Set after the test above, so the end takes effect one pair later: with the E bit on pair 3,
  // pair 4 still runs and its test leaves.
  if (pair.upper.EndsProgram()) code.Mov(code.frame(&Frame::end_pending), 1);
  if (previous == nullptr || previous->IsBranch()) TakePendingBranch(code, site);
  // Reached only if no earlier branch was taken; the taken path has already done this. A pair
  // without a branch needs nothing, since the slot then holds kNoBranch.
  if (pair.IsBranch()) PendOwnBranch(code, pair);
  // The block that follows in the program need not follow in the emitted code.
  if (site.k + 1 == site.block.size()) code.JumpToPc(next);
}

}  // namespace ps2host::jit
