// The arc tangents and the arc sine of singles.
#include "lifted/library/math/common.h"

namespace lifted {

using namespace math;

namespace {

// Finds arc tangents and arc sines by sorting the argument by magnitude, moving it into a short
// range where a small polynomial or quotient is enough, and adding back the angle that was taken
// away. Such an angle is mostly held as a high and a low part, which together carry more bits than
// one single. The two-argument form settles zeros and an infinite x itself, then hands |y / x| to
// FloatArcTangent and picks the half plane from the sign of x.
constexpr F32 kPi = Bits(0x40490FDA), kPiLow = Bits(0x34222168);
constexpr F32 kHalfPi = Bits(0x3FC90FDB), kQuarterPi = Bits(0x3F490FDB);
constexpr F32 kHalfPiHigh = Bits(0x3FC90FDA), kHalfPiLow = Bits(0x33A22168);

// x - atan(x), for |x| below 7/16.
F32 ArcTangentShortfall(F32 x) {
  const Ptr<F32> t = ArcTangentCoefficients;
  const F32 square = x * x;
  const F32 fourth = square * square;
  // The coefficients alternate between two sums in x^4: t[0] ends up on x^3, t[1] on x^5.
  const F32 even = square * Polynomial(fourth, {t[10], t[8], t[6], t[4], t[2], t[0]});
  const F32 odd = fourth * Polynomial(fourth, {t[9], t[7], t[5], t[3], t[1]});
  return x * (odd + even);
}

// atan(x) is the arc tangent of a known point plus that of a small `rest`.
struct ArcReduction {
  i32 point;
  F32 rest;
};

// Uses atan(x) - atan(c) = atan((x - c) / (1 + c * x)). For x = 2, c is 1.5 and `rest` is 0.5 / 4
// = 0.125. For x from 7/16 up, the limits keep |rest| below 7/16, as ArcTangentShortfall needs.
ArcReduction ReduceArcTangent(F32 x) {
  if (x < 0.6875f) return {0, (2.0f * x - 1.0f) / (x + 2.0f)};
  if (x < 1.1875f) return {1, (x - 1.0f) / (x + 1.0f)};
  if (x < 2.4375f) return {2, (x - 1.5f) / (1.5f * x + 1.0f)};
  return {3, -1.0f / x};
}

// The angle of (|x|, |y|), for finite arguments other than zero.
F32 FirstQuadrantAngle(F32 y, F32 x) {
  // The difference of the patterns, shifted, is roughly log2(|y / x|).
  const i32 binades = static_cast<i32>(Magnitude(y) - Magnitude(x)) >> 23;
  if (binades > 60) return Bits(0x3FC90FDC);  // pi/2, and half of pi's low part.
  if (IsNegative(x) && binades < -60) return 0.0f;
  return FloatArcTangent(Cleaned(FloatAbsoluteValue(y / x)));
}

// asin(x) / x - 1, from t = x * x.
F32 ArcSineRatio(F32 t) {
  const F32 p = t * Polynomial(t, {Bits(0x3811EF08), Bits(0x3A4F7F04), Bits(0xBD241146),
                                   Bits(0x3E4E0AA8), Bits(0xBEA6B090), Bits(0x3E2AAAAB)});
  const F32 q =
      Polynomial(t, {Bits(0x3D9DC62E), Bits(0xBF303361), Bits(0x4001572D), Bits(0xC019D139), 1.0f});
  return p / q;
}

// For x from 0.5 to 1: pi/2 - 2 asin(sqrt((1 - x) / 2)).
F32 LargeArcSine(F32 x) {
  // For x = 0.5, t is 0.25 and the root 0.5, so the result is pi/2 - 2 * 0.5236 = 0.5236.
  const F32 t = (1.0f - x) * 0.5f;
  const F32 ratio = ArcSineRatio(t);
  const F32 root = FloatSquareRootKernel(t);
  if (x >= 0.975f) return kHalfPiHigh - (2.0f * (root + root * ratio) - kHalfPiLow);

  const F32 leading = LeadingHalf(root);
  // The square of `leading` is exact, so this recovers the part of sqrt(t) that lies below
  // `leading`.
  const F32 correction = (t - leading * leading) / (root + leading);
  const F32 small = (2.0f * root) * ratio - (kHalfPiLow - 2.0f * correction);
  return kQuarterPi - (small - (kQuarterPi - 2.0f * leading));
}

}  // namespace

F32 FloatArcTangent::Body(F32 x) {
  const u32 magnitude = Magnitude(x);
  if (magnitude > kFloatInfinity) return x + x;
  if (magnitude < Magnitude(0x1p-29f)) return Cleaned(x);
  if (magnitude < Magnitude(0.4375f)) return x - ArcTangentShortfall(x);

  F32 angle;
  // From 2^34 on, 1 / x is too small to change pi/2.
  if (magnitude >= Magnitude(0x1p34f)) {
    angle = ArcTangentHighParts[3] + ArcTangentLowParts[3];
  } else {
    const auto [point, rest] = ReduceArcTangent(FloatAbsoluteValue(x));
    angle = ArcTangentHighParts[point] -
            ((ArcTangentShortfall(rest) - ArcTangentLowParts[point]) - rest);
  }
  return IsNegative(x) ? -angle : angle;
}

F32 FloatArcTangent2Kernel::Body(F32 y, F32 x) {
  y = Cleaned(y);
  if (Magnitude(x) > kFloatInfinity) return x + y;
  if (x.bits == F32(1.0f).bits) return FloatArcTangent(y);

  // Flipping by y's sign bit copies the sign, because the angles passed in are never negative.
  const auto signed_as_y = [y](F32 angle) {
    return F32::FromBits(angle.bits ^ (y.bits & kSignBit));
  };
  // Zero y goes before zero x, so two zeros give y or pi with y's sign, not pi/2.
  if (Magnitude(y) == 0) return IsNegative(x) ? signed_as_y(kPi) : y;
  if (Magnitude(x) == 0) return signed_as_y(kHalfPi);
  if (!IsFinite(x)) {
    if (IsNegative(x)) return signed_as_y(kPi);
    return IsNegative(y) ? NegativeZeroAngle.Load() : F32(0.0f);
  }

  const F32 angle = FirstQuadrantAngle(y, x);
  // For y = 1 and x = -1 the angle is pi/4 and the result 3pi/4.
  return signed_as_y(IsNegative(x) ? kPi - (angle - kPiLow) : angle);
}

F32 FloatArcSineKernel::Body(F32 x) {
  const u32 magnitude = Magnitude(x);
  if (magnitude > Magnitude(1.0f)) return (x - x) / (x - x);
  if (magnitude == Magnitude(1.0f)) return x * kHalfPiHigh + x * kHalfPiLow;
  if (magnitude < Magnitude(0x1p-27f)) return Cleaned(x);
  if (magnitude < Magnitude(0.5f)) return x + x * ArcSineRatio(x * x);

  const F32 angle = LargeArcSine(FloatAbsoluteValue(x));
  return IsNegative(x) ? -angle : angle;
}

}  // namespace lifted
