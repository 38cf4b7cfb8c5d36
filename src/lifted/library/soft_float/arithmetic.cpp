// Sums, products, quotients and comparisons of unpacked numbers.
#include "lifted/library/soft_float/formats.h"
#include "lifted/library/support/routines.h"

namespace lifted {

using namespace soft_float;

namespace {

// Does arithmetic on records that hold sign, exponent and fraction apart. Add, Multiply and Divide
// unpack their operands into local records, let a parts routine settle NaNs, infinities and zeros
// before it touches the fractions, and pack the record it returns. That order matters, because
// Unpack stores no exponent or fraction for a zero or an infinity. Multiplication and division
// overwrite their operands' records, while addition writes its result to a third.
template <class F>
void AddNumbers(typename F::Parts a, typename F::Parts b, typename F::Parts sum) {
  using Bits = typename F::Bits;
  i32 exponent = Max(a->exponent, b->exponent);
  // Both fractions move to the larger exponent, so at least one shifts by 0. With exponents 3 and
  // 1 the second goes down two places. A gap of the word's width or more turns the smaller operand
  // into 0.
  const Bits left = ShiftRightSticky<Bits>(a->fraction, exponent - a->exponent);
  const Bits right = ShiftRightSticky<Bits>(b->fraction, exponent - b->exponent);

  Bits fraction;
  if (a->sign == b->sign) {
    sum->sign = a->sign;
    fraction = left + right;
  } else {
    sum->sign = a->sign ? left > right : right > left;  // Exact cancellation gives +0.
    fraction = left > right ? left - right : right - left;
    // Brings the leading one back to its place: 1.5 - 1.25 leaves a quarter of kOne, so two shifts
    // take the exponent from 0 to -2. A zero would shift forever; it stays a kNumber with fraction
    // 0, which Pack turns into a zero.
    for (; fraction != 0 && fraction < F::kOne; fraction <<= 1) --exponent;
  }
  // Two fractions below 2 * kOne add up to less than 4 * kOne, so one shift is enough. 1.5 + 1.5
  // gives 3 * kOne, which becomes 1.5 with exponent 1.
  const u32 carry = fraction >= 2 * F::kOne;
  sum->kind = NumberClass::kNumber;
  sum->exponent = exponent + carry;
  sum->fraction = ShiftRightSticky(fraction, carry);
}

// These return the record that holds the result, which may be an operand's.
template <class F>
typename F::Parts AddParts(typename F::Parts a, typename F::Parts b, typename F::Parts sum) {
  if (IsNan(a)) return a;
  if (IsNan(b)) return b;
  // Opposite infinities have no sum. kInvalid is one fixed record that all such results share, so
  // a caller must not write through the pointer it gets back.
  if (IsInfinite(a)) return IsInfinite(b) && a->sign != b->sign ? F::kInvalid : a;
  if (IsInfinite(b)) return b;
  if (IsZero(a) && IsZero(b)) {
    MoveRecord<typename F::Unpacked>(sum, a);
    // Only -0 + -0 keeps the minus sign.
    sum->sign = a->sign & b->sign;
    return sum;
  }
  if (IsZero(b)) return a;
  if (IsZero(a)) return b;
  AddNumbers<F>(a, b, sum);
  return sum;
}

// Packing cannot see the bits below the fraction, so what looks like a tie is settled here.
template <class F>
typename F::Bits SettleTie(typename F::Bits fraction, bool inexact) {
  // With double's eight guard bits a tie is 0x80. Adding another 0x80 clears them and raises the
  // last place, after which Pack's own rounding changes nothing. An exact tie on an even last
  // place is left alone, and Pack rounds it down.
  const bool tie = fraction % F::kLastPlace == F::kHalfPlace;
  return tie && (inexact || fraction & F::kLastPlace) ? fraction + F::kHalfPlace : fraction;
}

template <class Bits>
struct WideProduct {
  Bits high, low;
};

WideProduct<u32> MultiplyWide(u32 a, u32 b) {
  const u64 product = u64{a} * b;
  return {static_cast<u32>(product >> 32), static_cast<u32>(product)};
}

// The fractions are below 2^61, so the two cross products cannot carry out of their sum.
WideProduct<u64> MultiplyWide(u64 a, u64 b) {
  constexpr u64 kLowWord = 0xFFFFFFFF;
  const u64 lows = Int64Multiply(a & kLowWord, b & kLowWord);
  u64 cross = Int64Multiply(a & kLowWord, b >> 32);
  cross += Int64Multiply(a >> 32, b & kLowWord);
  const u64 highs = Int64Multiply(a >> 32, b >> 32);
  // The cross products count from bit 32, so their lower half goes into the low word and their
  // upper half into the high one. An unsigned sum that wrapped is smaller than either addend,
  // which makes `low < lows` the carry.
  const u64 low = lows + (cross << 32);
  return {highs + (cross >> 32) + (low < lows), low};
}

template <class F>
typename F::Parts MultiplyParts(typename F::Parts a, typename F::Parts b) {
  // Both records get the result's sign up front, since either may be the one returned.
  const u32 sign = a->sign != b->sign;
  a->sign = sign;
  b->sign = sign;
  if (IsNan(a)) return a;
  if (IsNan(b)) return b;
  if (IsInfinite(a)) return IsZero(b) ? F::kInvalid : a;
  if (IsInfinite(b)) return IsZero(a) ? F::kInvalid : b;
  if (IsZero(a)) return a;
  if (IsZero(b)) return b;

  auto [high, low] = MultiplyWide(a->fraction.Load(), b->fraction.Load());
  // For doubles the product of two fractions has its leading one at bit 120 or 121, which is bit
  // 56 or 57 of `high`, hence the 64 - 60 = 4 added here. 1.5 * 1.5 then takes three shifts to
  // reach bit 60, and exponent 4 - 3 = 1 with fraction 1.125 is 2.25.
  i32 exponent = a->exponent + b->exponent + F::kWidth - F::kLeadingBit;
  for (; high < F::kOne; --exponent) {
    high = high << 1 | low >> (F::kWidth - 1);
    low <<= 1;
  }
  a->exponent = exponent;
  a->fraction = SettleTie<F>(high, low != 0);
  return a;
}

template <class F>
typename F::Parts DivideParts(typename F::Parts a, typename F::Parts b) {
  if (IsNan(a)) return a;
  if (IsNan(b)) return b;
  a->sign ^= b->sign;
  // Equal kinds here mean infinity by infinity or zero by zero, which have no quotient. Otherwise
  // the dividend is already the answer, with the sign just set.
  if (IsInfinite(a) || IsZero(a)) return a->kind == b->kind ? F::kInvalid : a;
  if (IsInfinite(b) || IsZero(b)) {
    a->kind = IsZero(b) ? NumberClass::kInfinity : NumberClass::kZero;
    return a;
  }

  using Bits = typename F::Bits;
  const Bits divisor = b->fraction;
  // Doubling a dividend that is smaller than the divisor makes the first quotient bit land on
  // kOne. 1 / 1.5 is worked out as 2 / 1.5 with an exponent one lower.
  const u32 short_by = a->fraction < divisor;
  Bits remainder = a->fraction << short_by;
  Bits quotient = 0;
  // Long division, one bit a step. The remainder stays below twice the divisor, so each step
  // subtracts at most once; what is left at the end only tells SettleTie that the quotient is
  // inexact.
  for (Bits bit = F::kOne; bit != 0; bit >>= 1, remainder <<= 1) {
    if (remainder < divisor) continue;
    quotient |= bit;
    remainder -= divisor;
  }
  a->exponent -= b->exponent + short_by;
  a->fraction = SettleTie<F>(quotient, remainder != 0);
  return a;
}

template <class F>
i32 CompareParts(typename F::Parts a, typename F::Parts b) {
  // A NaN gives 1 whichever side it is on, so it is neither equal to nor less than anything,
  // itself included.
  if (IsNan(a) || IsNan(b)) return 1;
  const i32 if_a_is_larger = a->sign ? -1 : 1;
  const i32 if_b_is_larger = b->sign ? 1 : -1;
  // Past the NaNs, the kinds rise with magnitude: zero, number, infinity. The larger one's sign
  // then decides, so 0 against -3 gives 1.
  if (a->kind != b->kind) return a->kind > b->kind ? if_a_is_larger : if_b_is_larger;
  // Comes before the sign test so that +0 and -0 are equal.
  if (IsZero(a)) return 0;
  if (a->sign != b->sign) return if_a_is_larger;
  // Infinities have no stored exponent to compare, so they must leave here.
  if (IsInfinite(a)) return 0;
  if (a->exponent != b->exponent)
    return a->exponent > b->exponent ? if_a_is_larger : if_b_is_larger;
  if (a->fraction != b->fraction)
    return a->fraction > b->fraction ? if_a_is_larger : if_b_is_larger;
  return 0;
}

template <class F>
typename F::Value Add(typename F::Value a, typename F::Value b, u32 negate_b) {
  const Operand<F> left(a), right(b);
  const Local<typename F::Unpacked> sum;
  // a - b is a + (-b). The flip touches only the unpacked copy.
  right->sign ^= negate_b;
  return F::Pack(F::AddParts(left, right, sum));
}

template <class F>
typename F::Value Multiply(typename F::Value a, typename F::Value b) {
  const Operand<F> left(a), right(b);
  return F::Pack(MultiplyParts<F>(left, right));
}

template <class F>
typename F::Value Divide(typename F::Value a, typename F::Value b) {
  const Operand<F> left(a), right(b);
  return F::Pack(DivideParts<F>(left, right));
}

template <class F>
i32 Compare(typename F::Value a, typename F::Value b) {
  const Operand<F> left(a), right(b);
  return F::CompareParts(left, right);
}

template <class F>
typename F::Value Negate(typename F::Value value) {
  // Turning the sign bit over makes -0 out of +0, which subtracting from zero would not. A
  // denormal comes out as a signed zero, since Unpack reads it as one.
  const Operand<F> parts(value);
  parts->sign ^= 1;
  return F::Pack(parts);
}

}  // namespace

// Add and Compare reach their parts templates through these routines, by way of F::AddParts and
// F::CompareParts; Multiply and Divide call theirs directly.
Ptr<UnpackedDouble> DoubleAddParts::Body(Ptr<UnpackedDouble> a, Ptr<UnpackedDouble> b,
                                         Ptr<UnpackedDouble> sum) {
  return AddParts<Double>(a, b, sum);
}
i32 DoubleCompareParts::Body(Ptr<UnpackedDouble> a, Ptr<UnpackedDouble> b) {
  return CompareParts<Double>(a, b);
}
F64 DoubleAdd::Body(F64 a, F64 b) { return Add<Double>(a, b, 0); }
F64 DoubleSubtract::Body(F64 a, F64 b) { return Add<Double>(a, b, 1); }
F64 DoubleMultiply::Body(F64 a, F64 b) { return Multiply<Double>(a, b); }
F64 DoubleDivide::Body(F64 a, F64 b) { return Divide<Double>(a, b); }
i32 DoubleCompare::Body(F64 a, F64 b) { return Compare<Double>(a, b); }
F64 DoubleNegate::Body(F64 value) { return Negate<Double>(value); }

Ptr<UnpackedFloat> FloatAddParts::Body(Ptr<UnpackedFloat> a, Ptr<UnpackedFloat> b,
                                       Ptr<UnpackedFloat> sum) {
  return AddParts<Single>(a, b, sum);
}
i32 FloatCompareParts::Body(Ptr<UnpackedFloat> a, Ptr<UnpackedFloat> b) {
  return CompareParts<Single>(a, b);
}
F32 FloatAdd::Body(F32 a, F32 b) { return Add<Single>(a, b, 0); }
F32 FloatSubtract::Body(F32 a, F32 b) { return Add<Single>(a, b, 1); }
F32 FloatMultiply::Body(F32 a, F32 b) { return Multiply<Single>(a, b); }
F32 FloatDivide::Body(F32 a, F32 b) { return Divide<Single>(a, b); }
i32 FloatCompare::Body(F32 a, F32 b) { return Compare<Single>(a, b); }
F32 FloatNegate::Body(F32 value) { return Negate<Single>(value); }

}  // namespace lifted
