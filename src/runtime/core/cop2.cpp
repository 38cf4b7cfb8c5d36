/*
 * Executes COP2 macro instructions on the VU0 registers of the context. Cop2Macro offers the word
 * to the decoder of upper operations first; what that declines goes to one of two tables, and an
 * operation that its table does not know throws Abort. Vector and integer results are written
 * through WriteLanes and WriteInteger, which keep the constant registers unchanged, while
 * quotients and roots go to Q. Operations whose results need rounding hold a VuFloatMode object
 * while they compute.
 */
#include "runtime/core/cop2.h"

#include <cmath>

#include "runtime/core/exceptions.h"

namespace ps2host {

using lifted::Context;
using lifted::kVuQ;
using lifted::kVuR;
using lifted::VuVector;

namespace cop2 {
namespace {

// Integer registers hold 16 bits, so 0xFFFF + 1 wraps to 0.
constexpr u32 kIntegerMask = 0xFFFF;

u32 Read(const Context& ctx, Lane source) { return ctx.vf[source.reg][source.lane]; }

double Operand(u32 bits) { return FloatFromBits(NormalizeVuLane(bits)); }

// The narrowing cast rounds by the mode in force, so callers set up VuFloatMode first. A NaN
// becomes the largest value here, whereas COP1 turns it into +0.
u32 Result(double value) {
  return std::isnan(value) ? kFloatMax : NormalizeVuLane(BitsOfFloat(static_cast<float>(value)));
}

// Every lane is computed before any is written, because the target may also be a source.
template <class LaneFunction>
void WriteLanes(VuVector& target, u32 mask, LaneFunction compute) {
  VuVector result = target;
  for (u32 lane = 0; lane < 4; ++lane) {
    if (SelectsLane(mask, lane)) result[lane] = compute(lane);
  }
  target = result;
}

template <class LaneFunction>
void WriteLanes(Context& ctx, Target target, LaneFunction compute) {
  // Register 0 is constant, so writes to it are dropped. The accumulator has no register number
  // and uses the other overload directly.
  if (target.reg != 0) WriteLanes(ctx.vf[target.reg], target.mask, compute);
}

void WriteInteger(Context& ctx, u32 reg, u32 value) {
  // Register 0 keeps its value, and a number from 16 up would reach the control registers, which
  // share the array.
  if (reg >= 1 && reg <= 15) ctx.vi[reg] = value;
}

// S.y * T.z for x, S.z * T.x for y, S.x * T.y for z.
u32 CrossTerm(const Context& ctx, u32 s, u32 t, u32 lane) {
  // The product is rounded to a single on its own, so OuterProductSubtract rounds twice: here, and
  // again after the subtraction.
  return Result(Operand(ctx.vf[s][(lane + 1) % 3]) * Operand(ctx.vf[t][(lane + 2) % 3]));
}

u32 TruncateSaturating(double value) {
  // The limits are tested in double because C++ leaves the cast undefined for values outside i32.
  // 3e9 gives 0x7FFFFFFF, and -1.9 is cut to -1.
  if (value >= 2147483647.0) return 0x7FFFFFFF;
  if (value <= -2147483648.0) return 0x80000000;
  return static_cast<u32>(static_cast<i32>(value));
}

// R is a float from 1 to 2 whose mantissa is a shift register.
void SetRandom(Context& ctx, u32 mantissa) {
  // The sign and exponent of the input are lost: the pattern 0xC0400000 leaves 0x3FC00000, which
  // is 1.5.
  ctx.vi[kVuR] = kFloatOne | (mantissa & kFloatMantissa);
}

}  // namespace

void OuterProductToAccumulator(Context& ctx, u32 mask, u32 s, u32 t) {
  const VuFloatMode mode;
  // CrossTerm works modulo 3 and has no meaning for w, so w is taken out of the mask and keeps its
  // old value.
  WriteLanes(ctx.acc, mask & kVuLanesXyz, [&](u32 lane) { return CrossTerm(ctx, s, t, lane); });
}

void OuterProductSubtract(Context& ctx, Target d, u32 s, u32 t) {
  const VuFloatMode mode;
  WriteLanes(ctx, {d.reg, d.mask & kVuLanesXyz}, [&](u32 lane) {
    return Result(Operand(ctx.acc[lane]) - Operand(CrossTerm(ctx, s, t, lane)));
  });
}

void FixedToFloat(Context& ctx, Target t, u32 s, u32 fraction_bits) {
  const VuFloatMode mode;
  // With 4 fraction bits the scale is 16, so the integer 24 becomes 1.5. The division by a power
  // of two is exact in double, which leaves Result as the only place that rounds.
  const double scale = 1 << fraction_bits;
  WriteLanes(ctx, t, [&](u32 lane) { return Result(static_cast<i32>(ctx.vf[s][lane]) / scale); });
}

// Exact in double precision, so the rounding mode does not matter.
void FloatToFixed(Context& ctx, Target t, u32 s, u32 fraction_bits) {
  const double scale = 1 << fraction_bits;
  WriteLanes(ctx, t,
             [&](u32 lane) { return TruncateSaturating(Operand(ctx.vf[s][lane]) * scale); });
}

void Abs(Context& ctx, Target t, u32 s) {
  WriteLanes(ctx, t, [&](u32 lane) { return NormalizeVuLane(ctx.vf[s][lane]) & ~kFloatSign; });
}

void Move(Context& ctx, Target t, u32 s) {
  // The bits are copied without normalizing, so an integer held in a vector register survives.
  WriteLanes(ctx, t, [&](u32 lane) { return ctx.vf[s][lane]; });
}

void MoveRotated(Context& ctx, Target t, u32 s) {
  // x receives y, y receives z, z receives w, and w receives x.
  WriteLanes(ctx, t, [&](u32 lane) { return ctx.vf[s][(lane + 1) % 4]; });
}

void Divide(Context& ctx, Lane s, Lane t) {
  const VuFloatMode mode;
  const double divisor = Operand(Read(ctx, t));
  // A divisor of -0 compares equal to 0 as well, so the raw patterns are passed on to keep its
  // sign for the saturated result.
  ctx.vi[kVuQ] = divisor == 0 ? SaturatedQuotient(Read(ctx, s), Read(ctx, t))
                              : Result(Operand(Read(ctx, s)) / divisor);
}

void SquareRoot(Context& ctx, Lane t) {
  const VuFloatMode mode;
  // A negative input gives the root of its magnitude: -4 sets Q to 2, where FpuSqrt would return
  // 0.
  const float magnitude = std::fabs(FloatFromBits(NormalizeVuLane(Read(ctx, t))));
  ctx.vi[kVuQ] = BitsOfFloat(std::sqrt(magnitude));
}

void DivideBySquareRoot(Context& ctx, Lane s, Lane t) {
  const VuFloatMode mode;
  const double root = std::sqrt(std::fabs(Operand(Read(ctx, t))));
  // The root is never negative, so the divisor is passed as plain 0 and the sign of the saturated
  // result comes from S alone.
  ctx.vi[kVuQ] =
      root == 0 ? SaturatedQuotient(Read(ctx, s), 0) : Result(Operand(Read(ctx, s)) / root);
}

void MoveToInteger(Context& ctx, u32 it, Lane s) {
  // Takes the low 16 bits of the pattern and converts nothing: 1.0 is 0x3F800000 and gives 0.
  WriteInteger(ctx, it, Read(ctx, s) & kIntegerMask);
}

void MoveFromInteger(Context& ctx, Target t, u32 is) {
  // Sign-extends from 16 bits, so 0xFFFE becomes 0xFFFFFFFE. The lanes receive that integer, not a
  // float.
  WriteLanes(ctx, t, [&](u32) { return static_cast<u32>(static_cast<i16>(ctx.vi[is])); });
}

void RandomInit(Context& ctx, Lane s) { SetRandom(ctx, Read(ctx, s)); }

void RandomXor(Context& ctx, Lane s) { SetRandom(ctx, Read(ctx, s) ^ ctx.vi[kVuR]); }

void RandomGet(Context& ctx, Target t) {
  WriteLanes(ctx, t, [&](u32) { return ctx.vi[kVuR]; });
}

void RandomNext(Context& ctx, Target t) {
  // With register 0 as the target R does not advance either, so the sequence stays where it was.
  if (t.reg == 0) return;
  const u32 r = ctx.vi[kVuR];
  // The bit shifted in is bit 22 XOR bit 4. From 0x3F800010, bit 4 is set and bit 22 is clear, so
  // R becomes 0x3F800021.
  SetRandom(ctx, r << 1 | ((r >> 22 ^ r >> 4) & 1));
  RandomGet(ctx, t);
}

namespace {

enum Function : u32 {
  kOpmsub = 0x2E,
  kIadd = 0x30,
  kIsub = 0x31,
  kIaddi = 0x32,
  kIand = 0x34,
  kIor = 0x35,
};

// Names without a number count up from the one before: kItof4 is 0x11, kMove 0x30 and kMtir 0x3C.
// A name inserted in a run would shift those after it.
enum SecondIndex : u32 {
  kItof0 = 0x10,
  kItof4,
  kItof12,
  kItof15,
  kFtoi0,
  kFtoi4,
  kFtoi12,
  kFtoi15,
  kAbs = 0x1D,
  kClip = 0x1F,
  kOpmula = 0x2E,
  kNop,
  kMove,
  kMr32,
  kDiv = 0x38,
  kSqrt,
  kRsqrt,
  kWaitq,
  kMtir,
  kMfir,
  kRnext = 0x40,
  kRget,
  kRinit,
  kRxor,
};

[[noreturn]] void Unsupported(Cop2Word word) {
  throw lifted::Abort{word.bits, lifted::Abort::kCop2Operation};
}

void ExecuteFirstTable(Context& ctx, Cop2Word word) {
  // Both are read as integer registers before the operation is known; kOpmsub ignores them and
  // uses the same fields as vector register numbers.
  const u32 is = ctx.vi[word.S()];
  const u32 it = ctx.vi[word.T()];
  switch (word.Function()) {
    case kOpmsub: return OuterProductSubtract(ctx, {word.D(), word.Dest()}, word.S(), word.T());
    case kIadd: return WriteInteger(ctx, word.D(), (is + it) & kIntegerMask);
    case kIsub: return WriteInteger(ctx, word.D(), (is - it) & kIntegerMask);
    case kIaddi: return WriteInteger(ctx, word.T(), (is + word.Immediate()) & kIntegerMask);
    // AND and OR of two 16-bit values cannot exceed 16 bits, so they need no mask, unlike the
    // sums.
    case kIand: return WriteInteger(ctx, word.D(), is & it);
    case kIor: return WriteInteger(ctx, word.D(), is | it);
    default: Unsupported(word);
  }
}

void ExecuteSecondTable(Context& ctx, Cop2Word word) {
  // In this table T mostly names the target and S the source. The divide and root operations read
  // T as an operand instead and write Q.
  const Target target = {word.T(), word.Dest()};
  const Lane s_lane = {word.S(), word.Fsf()};
  const Lane t_lane = {word.T(), word.Ftf()};
  switch (word.SecondIndex()) {
    case kItof0: return FixedToFloat(ctx, target, word.S(), 0);
    case kItof4: return FixedToFloat(ctx, target, word.S(), 4);
    case kItof12: return FixedToFloat(ctx, target, word.S(), 12);
    case kItof15: return FixedToFloat(ctx, target, word.S(), 15);
    case kFtoi0: return FloatToFixed(ctx, target, word.S(), 0);
    case kFtoi4: return FloatToFixed(ctx, target, word.S(), 4);
    case kFtoi12: return FloatToFixed(ctx, target, word.S(), 12);
    case kFtoi15: return FloatToFixed(ctx, target, word.S(), 15);
    case kAbs: return Abs(ctx, target, word.S());
    case kOpmula: return OuterProductToAccumulator(ctx, word.Dest(), word.S(), word.T());
    case kMove: return Move(ctx, target, word.S());
    case kMr32: return MoveRotated(ctx, target, word.S());
    case kDiv: return Divide(ctx, s_lane, t_lane);
    case kSqrt: return SquareRoot(ctx, t_lane);
    case kRsqrt: return DivideBySquareRoot(ctx, s_lane, t_lane);
    case kMtir: return MoveToInteger(ctx, word.T(), s_lane);
    case kMfir: return MoveFromInteger(ctx, target, word.S());
    case kRnext: return RandomNext(ctx, target);
    case kRget: return RandomGet(ctx, target);
    case kRinit: return RandomInit(ctx, s_lane);
    case kRxor: return RandomXor(ctx, s_lane);
    // Macro mode keeps no flags, and Q is ready at once.
    case kClip:
    case kNop:
    case kWaitq: return;
    default: Unsupported(word);
  }
}

}  // namespace
}  // namespace cop2

void Vu0MacroArithmetic(Context& ctx, const VuUpperOp& op) {
  // The object needs a name: an unnamed temporary would be destroyed before ExecuteVuUpperOp runs.
  const VuFloatMode mode;
  ExecuteVuUpperOp(ctx, op);
}

void Vu0MacroArithmetic(Context& ctx, u32 word, const VuUpperOp& op) {
  const Cop2Word fields{word};
  // Only the registers and the lane mask come from the word; the operation, its source and the
  // accumulator choice are taken from `op` as given, without decoding the word again.
  Vu0MacroArithmetic(ctx, {op.operation, op.source, op.accumulator, fields.D(), fields.S(),
                           fields.T(), fields.Dest()});
}

void Cop2Macro(Context& ctx, u32 word) {
  if (VuUpperOp op; DecodeVuUpperOp(word, op)) return Vu0MacroArithmetic(ctx, op);
  const Cop2Word fields{word};
  if (fields.UsesSecondTable()) return cop2::ExecuteSecondTable(ctx, fields);
  cop2::ExecuteFirstTable(ctx, fields);
}

}  // namespace ps2host
