// Generated code for the upper pipeline. The run's floating-point mode does most of the console's
// float rules: denormals count as zero, and an overflow stops at the largest finite value. What is
// left is to clamp infinity and NaN patterns among the operands. Uses xmm0 to xmm3.
#include "runtime/vu/jit/constant_pool.h"
#include "runtime/vu/jit/routines.h"
#include "runtime/vu/jit/translate.h"

namespace ps2host::jit {
namespace {

using namespace x64;
using vu::LaneMask;
using vu::UpperKind;
using vu::UpperWord;

constexpr Operand kSecond = xmm1;

Operand Acc(const JitEmitContext& code) { return code.unit(code.unit->regs.acc); }

// The signed minimum bounds the positive patterns, the unsigned one the negative.
void Clamp(JitEmitContext& code, Operand value) {
  code.Sse(kPminsd, value, Pooled(kJitPool.largest));
  code.Sse(kPminud, value, Pooled(kJitPool.largest_negative));
}

void ClampUnlessFinite(JitEmitContext& code, Operand value, u32 reg, LaneMask lanes) {
  if (!code.finite.Knows(reg, lanes)) Clamp(code, value);
}

// |value|, clamped, and 0 for a denormal: fit to be compared as an integer. Uses xmm3.
void Magnitude(JitEmitContext& code, Operand value) {
  code.Sse(kPand, value, Pooled(kJitPool.magnitude));
  code.Sse(kPminud, value, Pooled(kJitPool.largest));
  code.Sse(kMovaps, xmm3, value);
  code.Sse(kPcmpgtd, xmm3, Pooled(kJitPool.largest_denormal));
  code.Sse(kPand, value, xmm3);
}

// Returns whether the lanes that count are known to be finite.
bool LoadSecondOperand(JitEmitContext& code, const VuUpperOp& op) {
  switch (op.source) {
    case VuSource::kQ: code.LoadBroadcast(kSecond, code.ViSlot(lifted::kVuQ)); return false;
    case VuSource::kI: code.LoadBroadcast(kSecond, code.ViSlot(lifted::kVuI)); return false;
    case VuSource::kVector:
      code.Sse(kMovaps, kSecond, code.Vf(op.t));
      return code.finite.Knows(op.t, op.dest);
    default:
      const auto lane = static_cast<u32>(op.source);
      code.Sse(kPshufd, kSecond, code.Vf(op.t), Broadcast(lane));
      return code.finite.Knows(op.t, vu::LaneBit(lane));
  }
}

// kUpperResult = ACC + or - kUpperResult.
void Accumulate(JitEmitContext& code, Opcode operation, LaneMask lanes) {
  code.Sse(kMovaps, kSecond, kUpperResult);
  code.Sse(kMovaps, kUpperResult, Acc(code));
  ClampUnlessFinite(code, kUpperResult, JitFiniteLanes::kAcc, lanes);
  code.Sse(operation, kUpperResult, kSecond);
}

void StoreResult(JitEmitContext& code, const JitPair& pair) {
  const vu::VfLanes write = pair.upper_write;
  if (!write.Empty()) code.StoreLanes(code.Vf(write.reg), kUpperResult, write.lanes);
}

void EmitArithmetic(JitEmitContext& code, const JitPair& pair) {
  const VuUpperOp& op = pair.arithmetic;
  code.Sse(kMovaps, kUpperResult, code.Vf(op.s));
  ClampUnlessFinite(code, kUpperResult, op.s, op.dest);
  if (!LoadSecondOperand(code, op)) Clamp(code, kSecond);

  switch (op.operation) {
    case VuOperation::kAdd: code.Sse(kAddps, kUpperResult, kSecond); break;
    case VuOperation::kSub: code.Sse(kSubps, kUpperResult, kSecond); break;
    default: code.Sse(kMulps, kUpperResult, kSecond);
  }
  if (op.operation == VuOperation::kMadd) Accumulate(code, kAddps, op.dest);
  if (op.operation == VuOperation::kMsub) Accumulate(code, kSubps, op.dest);

  if (op.accumulator) code.StoreLanes(Acc(code), kUpperResult, op.dest);
  StoreResult(code, pair);
}

// Sign and magnitude as a two's complement number, so that -0 and +0 tie.
void OrderingKey(JitEmitContext& code, Operand key, Operand value) {
  code.Sse(kMovaps, key, value);
  code.Sse(kPand, key, Pooled(kJitPool.magnitude));
  code.Sse(kPsignd, key, value);
}

void EmitMinMax(JitEmitContext& code, const JitPair& pair) {
  const VuUpperOp& op = pair.arithmetic;
  code.Sse(kMovaps, kUpperResult, code.Vf(op.s));
  LoadSecondOperand(code, op);
  const bool max = op.operation == VuOperation::kMax;
  OrderingKey(code, xmm2, max ? kSecond : kUpperResult);
  OrderingKey(code, xmm3, max ? kUpperResult : kSecond);
  code.Sse(kPcmpgtd, xmm2, xmm3);  // where the second operand wins
  code.Sse(kPxor, kSecond, kUpperResult);
  code.Sse(kPand, kSecond, xmm2);
  code.Sse(kPxor, kUpperResult, kSecond);
  StoreResult(code, pair);
}

// S.yzx * T.zxy
void CrossTerms(JitEmitContext& code, UpperWord word) {
  code.Sse(kPshufd, kUpperResult, code.Vf(word.S()), Shuffle(1, 2, 0, 3));
  ClampUnlessFinite(code, kUpperResult, word.S(), vu::kXyz);
  code.Sse(kPshufd, kSecond, code.Vf(word.T()), Shuffle(2, 0, 1, 3));
  ClampUnlessFinite(code, kSecond, word.T(), vu::kXyz);
  code.Sse(kMulps, kUpperResult, kSecond);
}

// Neither writes w, but with w in their mask the flags judge what the destination holds there.
void EmitOpmula(JitEmitContext& code, UpperWord word) {
  CrossTerms(code, word);
  code.StoreLanes(Acc(code), kUpperResult, word.Dest() & vu::kXyz);
}

void EmitOpmsub(JitEmitContext& code, UpperWord word) {
  CrossTerms(code, word);
  Accumulate(code, kSubps, vu::kXyz);
  if (word.D() == 0) return code.Sse(kPand, kUpperResult, Pooled(kJitPool.xyz));
  code.StoreLanes(code.Vf(word.D()), kUpperResult, word.Dest() & vu::kXyz);
}

void EmitItof(JitEmitContext& code, const JitPair& pair) {
  const u32 variant = pair.upper.BroadcastLane();
  code.Sse(kCvtdq2ps, kUpperResult, code.Vf(pair.upper.S()));
  if (variant != 0) code.Sse(kMulps, kUpperResult, Pooled(kJitPool.from_fixed[variant]));
  StoreResult(code, pair);
}

void EmitFtoi(JitEmitContext& code, const JitPair& pair) {
  const u32 variant = pair.upper.BroadcastLane();
  code.Sse(kMovaps, kSecond, code.Vf(pair.upper.S()));
  ClampUnlessFinite(code, kSecond, pair.upper.S(), pair.upper.Dest());
  if (variant != 0) code.Sse(kMulps, kSecond, Pooled(kJitPool.to_fixed[variant]));
  // Any overflow converts to 0x80000000; a positive one is then inverted.
  code.Sse(kCvttps2dq, kUpperResult, kSecond);
  code.Sse(kCmpps, kSecond, Pooled(kJitPool.integer_limit), kCompareNotLess);
  code.Sse(kPxor, kUpperResult, kSecond);
  StoreResult(code, pair);
}

void EmitAbs(JitEmitContext& code, const JitPair& pair) {
  code.Sse(kMovaps, kUpperResult, code.Vf(pair.upper.S()));
  Magnitude(code, kUpperResult);
  StoreResult(code, pair);
}

void EmitClip(JitEmitContext& code, UpperWord word) {
  constexpr Operand kOutside = xmm0, kBound = xmm1, kSigns = xmm2;
  code.Sse(kPshufd, kBound, code.Vf(word.T()), Broadcast(vu::FirstLane(vu::kW)));
  Magnitude(code, kBound);
  code.Sse(kMovaps, kOutside, code.Vf(word.S()));
  code.Sse(kMovaps, kSigns, kOutside);
  Magnitude(code, kOutside);
  code.Sse(kPcmpgtd, kOutside, kBound);

  // Each lane's low half says "above", its high half "below": the order of the judgement's bits.
  constexpr Operand kJudgements = xmm1;
  constexpr u8 kHighHalves = 0xAA;
  code.Psrad(kSigns, 31);
  code.Sse(kMovaps, kJudgements, kSigns);
  code.Sse(kPandn, kJudgements, kOutside);
  code.Sse(kPand, kSigns, kOutside);
  code.Sse(kPblendw, kJudgements, kSigns, kHighHalves);
  code.Sse(kPacksswb, kJudgements, kJudgements);
  code.Sse(kPmovmskb, eax, kJudgements);
  code.Op(Alu::kAnd, eax, (1 << VuFlags::kClipJudgementBits) - 1);

  const Operand clip = code.unit(code.unit->pipeline.current.clip);
  code.Mov(ecx, clip);
  code.Shl(ecx, VuFlags::kClipJudgementBits);
  code.Op(Alu::kOr, eax, ecx);
  code.Op(Alu::kAnd, eax, VuFlags::kClipMask);
  code.Mov(clip, eax);
}

void EmitFallback(JitEmitContext& code, UpperWord word) {
  code.CallKeepingLowerResult([&] { code.CallOrLeave(JitUpperFallback, word.bits); });
  code.Sse(kMovaps, kUpperResult, Acc(code));
}

}  // namespace

void EmitUpper(JitEmitContext& code, const JitPair& pair) {
  switch (pair.upper_kind) {
    case UpperKind::kNothing: return;
    case UpperKind::kArithmetic: return EmitArithmetic(code, pair);
    case UpperKind::kMinMax: return EmitMinMax(code, pair);
    case UpperKind::kOpmula: return EmitOpmula(code, pair.upper);
    case UpperKind::kOpmsub: return EmitOpmsub(code, pair.upper);
    case UpperKind::kItof: return EmitItof(code, pair);
    case UpperKind::kFtoi: return EmitFtoi(code, pair);
    case UpperKind::kAbs: return EmitAbs(code, pair);
    case UpperKind::kClip: return EmitClip(code, pair.upper);
    case UpperKind::kFallback: return EmitFallback(code, pair.upper);
  }
}

}  // namespace ps2host::jit
