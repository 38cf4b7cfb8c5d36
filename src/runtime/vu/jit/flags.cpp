// Generated code for the MAC, status and clip flags. Updates stay in the ring after they are due,
// until a flag instruction, a full ring, a Q or P result or the end of the run drains it.
#include <utility>

#include "runtime/vu/jit/constant_pool.h"
#include "runtime/vu/jit/routines.h"
#include "runtime/vu/jit/translate.h"

namespace ps2host::jit {
namespace {

using namespace x64;
using enum vu::LowerOp;

// eax = the MAC flags of kUpperResult.
void ComputeMac(JitEmitContext& code, vu::LaneMask dest) {
  code.Sse(kPshufd, xmm1, kUpperResult, Shuffle(3, 2, 1, 0));  // x belongs in the highest bit
  code.Sse(kPxor, xmm2, xmm2);
  code.Sse(kCmpps, xmm2, xmm1, kCompareEqual);
  // Signed saturation keeps each lane's top bit: four zero flags, then four signs.
  code.Sse(kPackssdw, xmm2, xmm1);
  code.Sse(kPacksswb, xmm2, xmm2);
  code.Sse(kPmovmskb, eax, xmm2);
  code.Op(Alu::kAnd, eax, static_cast<i32>(dest | dest << VuFlags::kMacSignShift));
}

// Flags that are replaced unseen still leave their sticky bits. They are gathered in a register
// until the pair that replaces them, which lies in the same block and before any way out of it.
void GatherSticky(JitEmitContext& code) {
  if (std::exchange(code.sticky_pending, true)) return code.Op(Alu::kOr, kStickyMac, eax);
  code.Mov(kStickyMac, eax);
}

// From the MAC flags in eax.
void UpdateStatus(JitEmitContext& code) {
  const Operand status = code.unit(code.unit->pipeline.current.status);
  code.Lea(rdx, Pooled(kJitPool.status_of_mac));
  code.Mov(ecx, status);
  if (std::exchange(code.sticky_pending, false)) {
    code.Op(Alu::kOr, ecx.As(1), Indexed(1, rdx, kStickyMac));
  }
  code.Op(Alu::kAnd, ecx, static_cast<i32>(~VuFlags::kStatusResult));
  code.Op(Alu::kOr, ecx.As(1), Indexed(1, rdx, rax));
  code.Mov(status, ecx);
}

// At most four updates are not yet due, so a drain always makes room.
void PushUpdate(JitEmitContext& code, bool clip) {
  const VuPipeline& pipeline = code.unit->pipeline;
  const Operand count = code.unit(pipeline.flag_count);
  code.Op(Alu::kCmp, count, VuPipeline::kFlagRingSize);
  code.Unless(Condition::kBelow,
              [&] { code.CallKeepingLowerResult([&] { code.Call(JitDrainFlagRing, {kCycle}); }); });

  code.Mov(ecx, code.unit(pipeline.flag_head));
  code.Op(Alu::kAdd, ecx, count);
  code.Op(Alu::kAdd, count, 1);
  code.Op(Alu::kAnd, ecx, VuPipeline::kFlagRingSize - 1);
  code.Imul(ecx, ecx, sizeof(VuPipeline::FlagUpdate));
  const VuPipeline::FlagUpdate& first = pipeline.flag_ring[0];
  const auto in_slot = [&](const auto& field) {
    Operand operand = code.unit(field);
    operand.index = rcx.reg;
    return operand;
  };
  const auto copy = [&](u32 VuFlags::* flag) {
    code.Mov(eax, code.unit(pipeline.current.*flag));
    code.Mov(in_slot(first.flags.*flag), eax);
  };

  code.Lea(rax, Memory(8, kCycle, vu::kFlagLatency));
  code.Mov(in_slot(first.due), rax);
  code.Mov(in_slot(first.sets_mac_status), !clip);
  code.Mov(in_slot(first.sets_clip), clip);
  if (clip) return copy(&VuFlags::clip);
  copy(&VuFlags::mac);
  copy(&VuFlags::status);
}

}  // namespace

void EmitFlagUpdate(JitEmitContext& code, const JitPair& pair) {
  if (pair.upper_kind == vu::UpperKind::kClip) return PushUpdate(code, /*clip=*/true);
  if (pair.flag_mode == JitFlagMode::kNone) return;

  ComputeMac(code, pair.upper.Dest());
  if (pair.flag_mode == JitFlagMode::kStickyOnly) return GatherSticky(code);
  code.Mov(code.unit(code.unit->pipeline.current.mac), eax);
  if (pair.flag_mode == JitFlagMode::kMacAndStatus) UpdateStatus(code);
  PushUpdate(code, /*clip=*/false);
}

void EmitFlagInstruction(JitEmitContext& code, const JitPair& pair) {
  const VuFlags& current = code.unit->pipeline.current;
  code.Op(Alu::kCmp, code.unit(code.unit->pipeline.flag_count), 0);
  code.Unless(Condition::kEqual, [&] { code.Call(JitDrainFlagRing, {kCycle}); });

  const vu::LowerWord word = pair.lower;
  const Operand mac = code.unit(code.unit->flags.mac);
  const Operand status = code.unit(code.unit->flags.status);
  const Operand clip = code.unit(code.unit->flags.clip);
  // eax = (flags & mask) | set
  const auto load = [&](Operand flags, u32 mask, u32 set = 0) {
    code.Mov(eax, flags);
    code.Op(Alu::kAnd, eax, static_cast<i32>(mask));
    if (set != 0) code.Op(Alu::kOr, eax, static_cast<i32>(set));
  };
  const auto store_condition = [&](Condition condition, u32 reg) {
    code.SetIf(condition, al);
    code.MovZeroExtended(eax, al);
    code.StoreVi(reg);
  };
  const auto store_equals = [&](u32 value, u32 reg) {
    code.Op(Alu::kCmp, eax, static_cast<i32>(value));
    store_condition(Condition::kEqual, reg);
  };

  switch (pair.lower_op) {
    case kFceq: load(clip, VuFlags::kClipMask); return store_equals(word.Imm24(), 1);
    case kFcand: load(clip, word.Imm24()); return store_condition(Condition::kNotEqual, 1);
    case kFcor:
      load(clip, VuFlags::kClipMask, word.Imm24());
      return store_equals(VuFlags::kClipMask, 1);
    case kFcget: load(clip, VuFlags::kClipLastTwo); return code.StoreVi(word.T());
    case kFcset:
      code.Mov(clip, word.Imm24());
      return code.Mov(code.unit(current.clip), word.Imm24());
    case kFseq: load(status, VuFlags::kStatusMask); return store_equals(word.Imm12(), word.T());
    case kFsand: load(status, word.Imm12()); return code.StoreVi(word.T());
    case kFsor:
      load(status, VuFlags::kStatusMask, word.Imm12());
      return store_equals(VuFlags::kStatusMask, word.T());
    case kFsset:
      for (const Operand set : {status, code.unit(current.status)}) {
        load(set, VuFlags::kStatusMask & ~VuFlags::kStatusSettable,
             word.Imm12() & VuFlags::kStatusSettable);
        code.Mov(set, eax);
      }
      return;
    case kFmeq:
      code.LoadVi(eax, word.S());
      code.MovZeroExtended(ecx, mac.As(2));
      code.Op(Alu::kCmp, eax, ecx);
      return store_condition(Condition::kEqual, word.T());
    default:  // FMAND and FMOR
      code.LoadVi(eax, word.S());
      code.Op(pair.lower_op == kFmand ? Alu::kAnd : Alu::kOr, eax, mac);
      return code.StoreVi(word.T());
  }
}

}  // namespace ps2host::jit
