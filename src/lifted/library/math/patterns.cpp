// What is done on the bit patterns: signs, floors, scaling by powers of two, and square roots.
#include <bit>

#include "lifted/library/math/common.h"

namespace lifted {

using namespace math;

namespace {

constexpr u64 kDoubleSignBit = u64{kSignBit} << 32;

// A power beyond this may have wrapped the exponent.
constexpr i32 kAbsurdPower = 50000;

// The floor of a finite pattern with `fraction_bits` stored bits and the given unbiased exponent.
template <class T>
T Floor(T x, i32 exponent, i32 fraction_bits, T minus_one) {
  using Word = decltype(x.bits);
  if (exponent >= fraction_bits || Word(x.bits << 1) == 0) return x;
  if (exponent < 0) return IsNegative(x) ? minus_one : T::FromBits(0);
  const Word below_one = (Word{1} << (fraction_bits - exponent)) - 1;
  return T::FromBits((IsNegative(x) ? x.bits + below_one : x.bits) & ~below_one);
}

F32 WithExponentField(F32 x, i32 field) {
  return F32::FromBits((x.bits & ~kFloatInfinity) | field << 23);
}

F64 WithExponentField(F64 x, i32 field) {
  return F64::FromWords((x.HighWord() & ~kDoubleInfinity) | field << 20, x.LowWord());
}

// The root of a positive finite pattern, digit by digit, rounded to nearest.
u64 RootOfPattern(u64 pattern, i32 fraction_bits, i32 bias) {
  const u64 one = u64{1} << fraction_bits;
  i32 field = static_cast<i32>(pattern >> fraction_bits);
  if (field == 0) {
    const i32 shift = std::countl_zero(pattern) - std::countl_zero(one);
    pattern <<= shift;
    field = 1 - shift;
  }
  const i32 exponent = field - bias;

  u64 remainder = (pattern % one + one) << (1 + (exponent & 1));
  u64 root = 0;  // With one bit more than is kept.
  for (u64 bit = 2 * one; bit != 0; bit >>= 1, remainder <<= 1) {
    if (2 * root + bit > remainder) continue;
    remainder -= 2 * root + bit;
    root += bit;
  }
  if (remainder != 0) root += root & 1;
  return root / 2 + (static_cast<u64>((exponent >> 1) + bias - 1) << fraction_bits);
}

}  // namespace

F32 FloatAbsoluteValue::Body(F32 x) { return F32::FromBits(Magnitude(x)); }
F64 DoubleAbsoluteValue::Body(F64 x) { return F64::FromBits(x.bits & ~kDoubleSignBit); }

bool FloatIsNaN::Body(F32 x) { return Magnitude(x) > kFloatInfinity; }
bool DoubleIsNaN::Body(F64 x) { return (Magnitude(x) | (x.LowWord() != 0)) > kDoubleInfinity; }

F32 FloatCopySign::Body(F32 magnitude, F32 sign) {
  return F32::FromBits(Magnitude(magnitude) | (sign.bits & kSignBit));
}

F64 DoubleCopySign::Body(F64 magnitude, F64 sign) {
  return F64::FromBits((magnitude.bits & ~kDoubleSignBit) | (sign.bits & kDoubleSignBit));
}

F32 FloatFloor::Body(F32 x) {
  return IsFinite(x) ? Floor<F32>(x, ExponentField(x) - 127, 23, -1.0f) : x + x;
}

F64 DoubleFloor::Body(F64 x) {
  if (!IsFinite(x)) return x + x;
  const F64 floor = Floor<F64>(x, ExponentField(x) - 1023, 52, -1.0);
  // The sum was written to raise "inexact", and is always positive.
  return floor.bits != x.bits && x + FloorHuge > 0.0 ? floor : x;
}

F32 FloatScaleByPowerOfTwo::Body(F32 x, i32 power) {
  constexpr F32 kHuge = 1e30f, kTiny = 1e-30f;
  if (!IsFinite(x)) return x + x;
  i32 field = ExponentField(x);
  if (field == 0) {
    if (Magnitude(x) == 0) return x;
    x *= 0x1p25f;
    field = ExponentField(x) - 25;
    if (power < -kAbsurdPower) return x * kTiny;
  }

  field += power;
  if (field > 0xFE || (field < -24 && power > kAbsurdPower)) return FloatCopySign(kHuge, x) * kHuge;
  if (field < -24) return FloatCopySign(kTiny, x) * kTiny;
  return field > 0 ? WithExponentField(x, field) : WithExponentField(x, field + 25) * 0x1p-25f;
}

F64 DoubleScaleByPowerOfTwo::Body(F64 x, i32 power) {
  if (!IsFinite(x)) return x + x;
  i32 field = ExponentField(x);
  if (field == 0) {
    if (x.bits << 1 == 0) return x;
    x = x * 0x1p54;
    field = ExponentField(x) - 54;
    if (power < -kAbsurdPower) return x * ScalingTiny;
  }

  field += power;
  if (field > 0x7FE || (field < -53 && power > kAbsurdPower)) {
    return DoubleCopySign(ScalingHuge, x) * ScalingHuge;
  }
  if (field < -53) return DoubleCopySign(ScalingTiny, x) * ScalingTiny;
  return field > 0 ? WithExponentField(x, field) : WithExponentField(x, field + 54) * 0x1p-54;
}

// A negative argument gives 0 / 0: the largest single, or a NaN double.
F32 FloatSquareRootKernel::Body(F32 x) {
  if (!IsFinite(x)) return x * x + x;
  if (Magnitude(x) == 0) return x;
  if (IsNegative(x)) return (x - x) / (x - x);
  return F32::FromBits(static_cast<u32>(RootOfPattern(x.bits, 23, 127)));
}

F64 DoubleSquareRootKernel::Body(F64 x) {
  if (!IsFinite(x)) return x * x + x;
  if (x.bits << 1 == 0) return x;
  if (IsNegative(x)) return (x - x) / (x - x);
  return F64::FromBits(RootOfPattern(x.bits, 52, 1023));
}

}  // namespace lifted
