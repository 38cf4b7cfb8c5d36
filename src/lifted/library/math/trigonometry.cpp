// Sine, cosine and tangent: a reduction by pi/2, then the kernel that the quadrant asks for.
#include "lifted/library/math/common.h"

namespace lifted {

using namespace math;

namespace {

// Below these magnitudes, just short of pi/4, an argument needs no reduction.
constexpr u32 kFloatReduced = 0x3F490FD9;
// Two steps of a single above the sine's bound. The test is a strict comparison of bit patterns,
// so a magnitude equal to the bound is reduced.
constexpr u32 kTangentReduced = 0x3F490FDB;
// A double's magnitude is its high word alone, so the low word plays no part in this test.
constexpr u32 kDoubleReduced = 0x3FE921FC;

// The cosine is the sine one quadrant on.
enum QuadrantShift : i32 { kSine, kCosine };

// The reduction's quadrant count chooses both the kernel and the sign. For the cosine of pi, two
// quadrants come out and the shift makes three: the odd count selects the cosine kernel, about 1
// for a remainder near 0, and the bit of value 2 negates it to -1.
template <class T>
T SineOrCosine(T x, QuadrantShift shift, u32 reduced, Fn<i32(T, Ptr<T>)> reduce,
               Fn<T(T, T, bool)> sine, Fn<T(T, T)> cosine) {
  const T zero = T::FromBits(0);
  if (Magnitude(x) < reduced) return shift == kSine ? sine(x, zero, false) : cosine(x, zero);
  // An infinity or a NaN has no quadrant, so it must leave before the reduction.
  if (!IsFinite(x)) return x - x;

  const Local<T[2]> remainder;
  // Only the two low bits of the sum are used, so 4 acts as 0 and -1 as 3.
  const i32 quadrant = reduce(x, remainder) + shift;
  const T value =
      quadrant & 1 ? cosine(remainder[0], remainder[1]) : sine(remainder[0], remainder[1], true);
  return quadrant & 2 ? -value : value;
}

F32 SineOrCosine(F32 x, QuadrantShift shift) {
  return SineOrCosine<F32>(x, shift, kFloatReduced, FloatReduceByHalfPi, FloatSineKernel,
                           FloatCosineKernel);
}

F64 SineOrCosine(F64 x, QuadrantShift shift) {
  return SineOrCosine<F64>(x, shift, kDoubleReduced, DoubleReduceByHalfPi, DoubleSineKernel,
                           DoubleCosineKernel);
}

// `higher` is the polynomial of the terms after the cubic one, whose coefficient is `first`.
template <class T>
T SineSeries(T x, T tail, bool has_tail, T half, T square, T higher, T first) {
  const T cube = square * x;
  if (!has_tail) return x + cube * (square * higher + first);
  // The tail adds about tail * (1 - x * x / 2), the slope of the sine times the tail. The small
  // terms are gathered first and meet the much larger x last, which keeps their low bits.
  return x - ((square * (tail * half - cube * higher) - tail) - cube * first);
}

// 1 - x * x / 2 loses bits for a larger x, unless an exact `share` is first taken from both sides.
template <class T>
T CosineSeries(T x, T tail, T one, T half, T square, T higher, T share) {
  // The share cancels out, leaving 1 - x * x / 2 + x^4 * higher - x * tail. For x = 0.5 the share
  // is 0.125, so the first bracket is 0.875 and half the square less the share is 0.
  return (one - share) - ((half * square - share) - (square * (square * higher) - x * tail));
}

// -1 / (x + rest), with `sum` their rounded sum, in two halves so that no bits are lost.
F32 NegativeReciprocal(F32 x, F32 rest, F32 sum) {
  const F32 leading = LeadingHalf(sum);
  // What the leading half misses of the unrounded x + rest.
  const F32 trailing = rest - (leading - x);
  const F32 estimate = -1.0f / sum;
  const F32 rough = LeadingHalf(estimate);
  // The bracket is 1 + rough * (x + rest), the error left by the rough value. The product of the
  // two halves is close to -1, so it has to be exact for the sum with 1 to show that error.
  return rough + estimate * (rough * trailing + (leading * rough + 1.0f));
}

// tan(x + tail) - x.
F32 TangentExcess(F32 x, F32 tail) {
  const Ptr<F32> t = TangentCoefficients;
  const F32 square = x * x;
  const F32 cube = square * x;
  const F32 fourth = square * square;
  // The series is split so that both parts run in x^4: t[1] belongs to x^5 and t[2] to x^7. The
  // tail is scaled by 1 + x * x, roughly the tangent's slope.
  const F32 odd = Polynomial(fourth, {t[11], t[9], t[7], t[5], t[3], t[1]});
  const F32 even = square * Polynomial(fourth, {t[12], t[10], t[8], t[6], t[4], t[2]});
  return t[0] * cube + (tail + square * (tail + cube * (odd + even)));
}

// Near pi/4 the series is run on the distance from there.
F32 TangentNearQuarterPi(F32 x, F32 tail, i32 form) {
  constexpr F32 kQuarterPi = Bits(0x3F490FDA), kQuarterPiLow = Bits(0x33222168);
  // The tangent is odd, so the work is done on the magnitude, with the tail's sign turned along
  // with x, and the sign returns in the last line.
  const bool negative = IsNegative(x);
  const F32 distance =
      (kQuarterPiLow - (negative ? -tail : tail)) + (kQuarterPi - (negative ? -x : x));
  const F32 excess = TangentExcess(distance, 0.0f);
  const F32 tangent = distance + excess;
  const F32 unit = ToFloat(form);
  // With T the tangent of the distance, tan(pi/4 - distance) is 1 - 2 * T / (1 + T), and this is
  // half of what is taken from 1. A unit of -1 turns the same formula into minus the reciprocal.
  const F32 half_gap = distance - (tangent * tangent / (tangent + unit) - excess);
  return ToFloat(negative ? -1 : 1) * (unit - (half_gap + half_gap));
}

}  // namespace

F32 FloatSine::Body(F32 x) { return SineOrCosine(x, kSine); }
F32 FloatCosine::Body(F32 x) { return SineOrCosine(x, kCosine); }
F64 DoubleSine::Body(F64 x) { return SineOrCosine(x, kSine); }
F64 DoubleCosine::Body(F64 x) { return SineOrCosine(x, kCosine); }

F32 FloatTangent::Body(F32 x) {
  if (Magnitude(x) < kTangentReduced) return FloatTangentKernel(x, 0.0f, 1);
  if (!IsFinite(x)) return x - x;
  const Local<F32[2]> remainder;
  const i32 quadrant = FloatReduceByHalfPi(x, remainder);
  // The tangent repeats after two quadrants, so only the parity counts. One quadrant on, it is
  // minus the reciprocal of the remainder's tangent.
  return FloatTangentKernel(remainder[0], remainder[1], quadrant & 1 ? -1 : 1);
}

F32 FloatSineKernel::Body(F32 x, F32 tail, bool has_tail) {
  // The cubic term is too small here to reach the last place of x.
  if (Magnitude(x) < Magnitude(0x1p-27f)) return Cleaned(x);
  const F32 square = x * x;
  const F32 higher = Polynomial(square, {Bits(0x2F2EC9D3), Bits(0xB2D72F34), Bits(0x3638EF1B),
                                         Bits(0xB9500D01), Bits(0x3C088889)});
  return SineSeries<F32>(x, tail, has_tail, 0.5f, square, higher, Bits(0xBE2AAAAB));
}

F64 DoubleSineKernel::Body(F64 x, F64 tail, bool has_tail) {
  if (Magnitude(x) < Magnitude(0x1p-27)) return x;
  const Ptr<F64> s = DoubleSineCoefficients;
  const F64 square = x * x;
  const F64 higher = Polynomial(square, {s[0], s[1], s[2], s[3], s[4]});
  // The cubic coefficient is loaded from a different place when there is a tail, so the two paths
  // do not share one constant.
  const F64 first = has_tail ? DoubleSineTailCoefficient.Load() : s[5].Load();
  return SineSeries<F64>(x, tail, has_tail, 0.5, square, higher, first);
}

F32 FloatCosineKernel::Body(F32 x, F32 tail) {
  const u32 magnitude = Magnitude(x);
  // Half the square is below 2^-55, too little to change 1.
  if (magnitude < Magnitude(0x1p-27f)) return 1.0f;
  const F32 square = x * x;
  const F32 higher = Polynomial(square, {Bits(0xAD47D74E), Bits(0x310F74F6), Bits(0xB493F27C),
                                         Bits(0x37D00D01), Bits(0xBAB60B61), Bits(0x3D2AAAAB)});
  F32 share = F32::FromBits(magnitude - (2 << 23));  // |x| / 4
  if (magnitude < Magnitude(0.3f)) share = 0.0f;
  if (magnitude > Magnitude(0.78125f)) share = 0.28125f;
  return CosineSeries<F32>(x, tail, 1.0f, 0.5f, square, higher, share);
}

F64 DoubleCosineKernel::Body(F64 x, F64 tail) {
  const u32 magnitude = Magnitude(x);
  if (magnitude < Magnitude(0x1p-27)) return 1.0;
  const Ptr<F64> c = DoubleCosineCoefficients;
  const F64 square = x * x;
  const F64 higher = Polynomial(square, {c[0], c[1], c[2], c[3], c[4], c[5]});
  // With a low word of zero the share has at most 21 significant bits, so 1 - share is exact. The
  // limits below compare high words only.
  F64 share = F64::FromWords(magnitude - (2 << 20), 0);  // About |x| / 4
  if (magnitude < Magnitude(0.3)) share = 0.0;
  if (magnitude > Magnitude(0.78125)) share = 0.28125;
  return CosineSeries<F64>(x, tail, 1.0, 0.5, square, higher, share);
}

// `form` is 1 for the tangent, and -1 for minus its reciprocal.
F32 FloatTangentKernel::Body(F32 x, F32 tail, i32 form) {
  constexpr u32 kNearQuarterPi = 0x3F2CA140;  // 0.6743
  // The absolute value gives both zeros the same result.
  if (Magnitude(x) == 0 && form == -1) return 1.0f / FloatAbsoluteValue(x);
  if (Magnitude(x) < Magnitude(0x1p-28f)) return form == 1 ? Cleaned(x) : -1.0f / x;
  if (Magnitude(x) >= kNearQuarterPi) return TangentNearQuarterPi(x, tail, form);

  const F32 excess = TangentExcess(x, tail);
  const F32 tangent = x + excess;
  // The reciprocal needs x and the excess apart, because their rounded sum has already lost bits.
  return form == 1 ? tangent : NegativeReciprocal(x, excess, tangent);
}

}  // namespace lifted
