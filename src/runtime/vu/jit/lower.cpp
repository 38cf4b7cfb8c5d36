// Generated code for the lower pipeline's memory, integer and move instructions.
#include "runtime/vu/jit/routines.h"
#include "runtime/vu/jit/translate.h"

namespace ps2host::jit {
namespace {

using namespace x64;
using enum vu::LowerOp;
using vu::LowerKind;
using vu::LowerWord;

// Emits nothing for a register that IsWritableVi rejects, so a stepping load or store on it still
// reaches memory while the register stays as it is. Overwrites eax.
void StepVi(JitEmitContext& code, u32 reg, i32 step) {
  if (!code.IsWritableVi(reg)) return;
  code.LoadVi(eax, reg);
  code.Op(Alu::kAdd, eax, step);
  code.StoreVi(reg);
}

// The quadword that a load or store reaches through VI[base], which it may step. Uses rcx.
Operand AddressOf(JitEmitContext& code, const JitPair& pair, u32 base) {
  const vu::LowerOp op = pair.lower_op;
  // The decrement comes before the base is read and the increment after it. With 5 in the
  // register, LQD reaches quadword 4 and leaves 4, while LQI reaches quadword 5 and leaves 6.
  if (op == kLqd || op == kSqd) StepVi(code, base, -1);
  code.LoadVi(ecx, base);
  if (op == kLqi || op == kSqi) StepVi(code, base, 1);
  const bool has_offset = op == kLq || op == kSq || op == kIlw || op == kIsw;
  if (has_offset && pair.lower.Imm11() != 0) code.Op(Alu::kAdd, ecx, pair.lower.Imm11());
  // Masking follows the offset, so an address past either end wraps within data memory. With a
  // mask of 0x3FF, base 0 and offset -1 give quadword 0x3FF, at byte 0x3FF0. The mask is read
  // while emitting and becomes a constant in the block.
  code.Op(Alu::kAnd, ecx, static_cast<i32>(code.unit->data_mask));
  code.Shl(ecx, std::countr_zero(sizeof(VuVector)));
  return Indexed(sizeof(VuVector), kDataMemory, rcx);
}

Operand LaneOf(Operand vector, u32 lane) {
  return vector.As(sizeof(u32)).Plus(static_cast<i32>(lane * sizeof(u32)));
}

// Loads all four lanes whatever the mask says; CommitLowerResult picks the lanes later.
void EmitLoad(JitEmitContext& code, const JitPair& pair) {
  if (pair.lower_op == kMfp) return code.LoadBroadcast(kLowerResult, code.unit(&Vu::p));
  code.Sse(kMovups, kLowerResult, AddressOf(code, pair, pair.lower.S()));
}

void EmitStore(JitEmitContext& code, const JitPair& pair) {
  const LowerWord word = pair.lower;
  if (pair.lower_op == kIsw || pair.lower_op == kIswr) {
    const Operand target = AddressOf(code, pair, word.S());
    code.LoadVi(eax, word.T());
    // Each chosen lane gets its own 32-bit write, so the other lanes in memory are never touched.
    for (const u32 lane : vu::Lanes(word.Dest())) code.Mov(LaneOf(target, lane), eax);
    return;
  }
  // Comes before the test for an empty mask, because AddressOf also emits the base step of SQI and
  // SQD, which happens even if no lane is stored.
  const Operand target = AddressOf(code, pair, word.T());
  if (word.Dest() == 0) return;
  code.Sse(kMovaps, xmm0, code.Vf(word.S()));
  if (word.Dest() != vu::kXyzw) {
    // StoreVector writes the whole quadword, so the lanes outside the mask are first filled with
    // what memory holds.
    code.Sse(kMovups, xmm1, target);
    code.KeepLanes(xmm0, word.Dest(), xmm1);
  }
  code.StoreVector(target, xmm0);
}

void EmitMove(JitEmitContext& code, const JitPair& pair) {
  const LowerWord word = pair.lower;
  if (pair.lower_write.Empty()) return;
  if (pair.lower_op == kMfir) {
    code.MovSignExtended(eax, code.ViSlot(word.S()).As(2));
    code.LoadBroadcast(kLowerResult, eax);
  } else {
    // MR32 rotates the lanes: x takes y, y takes z, z takes w and w takes x.
    const u8 order = pair.lower_op == kMr32 ? Shuffle(1, 2, 3, 0) : Shuffle(0, 1, 2, 3);
    code.Sse(kPshufd, kLowerResult, code.Vf(word.S()), order);
  }
  // Lanes outside the mask take the target's present value, so they compare as equal below and
  // never count as a change.
  code.KeepLanes(kLowerResult, word.Dest(), code.Vf(word.T()));

  code.Sse(kMovaps, xmm0, kLowerResult);
  // Compares bits, not floats: +0 and -0 differ, and a NaN pattern equals itself. If only y
  // changes, the mask of equal lanes is 1101b, and the XOR turns it into 0010b. CommitLowerResult
  // only asks whether the value is zero.
  code.Sse(kPcmpeqd, xmm0, code.Vf(word.T()));
  code.Sse(kMovmskps, eax, xmm0);
  code.Op(Alu::kXor, eax, vu::kXyzw);
  code.Mov(code.frame(&Frame::move_changes), eax);
}

// VI results go to their slots at once, unlike VF results, which wait for the write-back. The
// register forms write D, the others T.
void EmitInteger(JitEmitContext& code, const JitPair& pair) {
  const LowerWord word = pair.lower;
  const auto with_register = [&](Alu operation) {
    code.LoadVi(eax, word.S());
    code.Op(operation, eax, code.ViSlot(word.T()));
    code.StoreVi(word.D());
  };
  const auto with_immediate = [&](Alu operation, i32 value) {
    code.LoadVi(eax, word.S());
    code.Op(operation, eax, value);
    code.StoreVi(word.T());
  };
  const auto copy = [&](Operand source) {
    code.Mov(eax, source);
    code.StoreVi(word.T());
  };
  switch (pair.lower_op) {
    case kIadd: return with_register(Alu::kAdd);
    case kIsub: return with_register(Alu::kSub);
    case kIand: return with_register(Alu::kAnd);
    case kIor: return with_register(Alu::kOr);
    case kIaddi: return with_immediate(Alu::kAdd, word.Imm5());
    case kIaddiu: return with_immediate(Alu::kAdd, static_cast<i32>(word.Imm15()));
    case kIsubiu: return with_immediate(Alu::kSub, static_cast<i32>(word.Imm15()));
    case kMtir: return copy(LaneOf(code.Vf(word.S()), word.SLane()));
    case kXtop: return copy(code.unit(&Vu::top));
    case kXitop: return copy(code.unit(&Vu::itop));
    default:  // ILW and ILWR
      // Only the first lane of the mask is read: with y and w set, y is loaded. An empty mask has
      // no first lane, so nothing is emitted.
      if (word.Dest() != 0)
        copy(LaneOf(AddressOf(code, pair, word.S()), vu::FirstLane(word.Dest())));
  }
}

}  // namespace

void EmitLower(JitEmitContext& code, const JitPair& pair) {
  switch (pair.lower_kind) {
    case LowerKind::kNothing: return;
    case LowerKind::kLoad: return EmitLoad(code, pair);
    case LowerKind::kStore: return EmitStore(code, pair);
    case LowerKind::kMove: return EmitMove(code, pair);
    case LowerKind::kInteger: return EmitInteger(code, pair);
    case LowerKind::kMacFlags:
    case LowerKind::kStatusFlags:
    case LowerKind::kClipFlags: return EmitFlagInstruction(code, pair);
    case LowerKind::kBranch: return EmitBranch(code, pair);
    case LowerKind::kQUnit:
      // WAITQ needs no code here, since EmitPairHead already waits for Q before any pair of this
      // kind. WAITP below is the same for P.
      if (pair.lower_op != kWaitq) code.Call(JitDivIssue, {pair.lower.bits, kCycle});
      return;
    case LowerKind::kPUnit:
      if (pair.lower_op != kWaitp) code.Call(JitEfuIssue, {pair.lower.bits, kCycle});
      return;
    case LowerKind::kKick:
      code.LoadVi(eax, pair.lower.S());
      return code.CallOrLeave(JitXgKick, eax);
    case LowerKind::kStaged:
      // The executor takes any operation of its own, and so may write any register at once.
      code.finite = {};
      return code.CallOrLeave(JitStagedFallback, pair.lower.bits);
  }
}

}  // namespace ps2host::jit
