// Compares an approximation with the exact decimal in big integers, and moves it until they differ
// by no more than half a unit in the last place. A tie goes to the even neighbour.
#include "lifted/library/numbers/decimal.h"

namespace lifted {

using namespace numbers;

namespace {

using Big = Ptr<BigInteger>;
using Owner = Ptr<ReentrancyRecord>;

bool IsPowerOfTwo(F64 value) { return (value.bits & kFractionBits) == 0; }

// The error of one approximation, and half its last place, as integers in a common unit.
class Error {
 public:
  Error(Owner owner, Big digits, i32 decimal_exponent, F64 value) : owner_(owner) {
    const Local<i32> exponent, bits;
    Big exact = CopyBig(owner, digits, digits->size_class);
    Big approximate = DoubleToBig(owner, value, exponent, bits);
    half_ = BigFromInt(owner, 1);

    const i32 value_fives = Max(-decimal_exponent, 0);
    const i32 digit_fives = Max(decimal_exponent, 0);
    const bool denormal = *exponent + *bits - 1 < -1022;
    const i32 below_last_bit = denormal ? *exponent + 1075 : 54 - *bits;
    const i32 half_shift = value_fives + Max(*exponent, 0);
    const i32 value_shift = half_shift + below_last_bit;
    const i32 digit_shift = digit_fives + Max(-*exponent, 0) + below_last_bit;
    const i32 common = Max(Min(Min(half_shift, value_shift), digit_shift), 0);

    if (value_fives > 0) {
      half_ = BigMultiplyPow5(owner, half_, value_fives);
      const Big product = BigMultiply(owner, half_, approximate);
      BigRelease(owner, approximate);
      approximate = product;
    }
    if (digit_fives > 0) exact = BigMultiplyPow5(owner, exact, digit_fives);
    approximate = Shifted(approximate, value_shift - common);
    exact = Shifted(exact, digit_shift - common);
    half_ = Shifted(half_, half_shift - common);

    delta_ = BigDifference(owner, approximate, exact);
    too_small_ = delta_->sign != 0;
    BigRelease(owner, approximate);
    BigRelease(owner, exact);
  }

  // Not a destructor, which would make guest calls while a stopped run unwinds.
  void Release() const {
    BigRelease(owner_, half_);
    BigRelease(owner_, delta_);
  }

  bool too_small() const { return too_small_; }
  i32 AgainstHalfPlace() const { return BigCompare(delta_, half_); }
  F64 InHalfPlaces() const { return BigRatio(delta_, half_); }
  void Double() { delta_ = Shifted(delta_, 1); }

 private:
  Big Shifted(Big number, i32 bits) const {
    return bits > 0 ? BigShiftLeft(owner_, number, bits) : number;
  }

  Owner owner_;
  Big half_;
  Big delta_;
  bool too_small_;
};

enum class Verdict { kAgain, kDone, kOverflow, kUnderflow };

// Below a power of two the places are half as large.
Verdict SettleSmallError(Error& error, i32 against_half, F64& value) {
  if (!error.too_small() && IsPowerOfTwo(value)) {
    error.Double();
    if (error.AgainstHalfPlace() > 0) --value.bits;
  } else if (against_half == 0 && value.bits % 2 != 0) {
    if (error.too_small()) {
      value = (value.bits & kFractionBits) == kFractionBits ? F64::FromBits(value.bits + 1)
                                                            : DoubleUlp(value) + value;
    } else if (value = value - DoubleUlp(value); value == 0.0) {
      return Verdict::kUnderflow;
    }
  }
  return Verdict::kDone;
}

// How many places to move.
F64 PlacesToMove(const Error& error, F64 value) {
  const F64 half_places = error.InHalfPlaces();
  if (half_places > 2.0) return half_places * 0.5;
  if (error.too_small() || !IsPowerOfTwo(value)) return 1.0;
  return half_places < 1.0 ? F64(0.5) : half_places * 0.5;
}

// Whether a move of `places` has rounded so clearly that another pass could not change the result.
bool RoundedClearly(F64 places, bool fine_places_below) {
  const F64 fraction = places - Int64ToDouble(DoubleToInt64(places));
  if (fine_places_below) return fraction < StopBoundPowerOfTwo;
  return fraction < StopBoundLow || fraction > StopBoundHigh;
}

Verdict Move(const Error& error, F64& value) {
  const F64 places = PlacesToMove(error, value);
  if (value.bits == 1 && !error.too_small() && places == 1.0) return Verdict::kUnderflow;

  const F64 before = value;
  const i32 field = ExponentField(value);
  const i32 lowered = field == kTopExponentField ? kHeadroom : 0;
  // Where a place is a denormal, a fraction of one would be lost.
  const F64 step = field <= 52 && places >= 1.0 ? IntToDouble(DoubleToInt(places + 0.5)) : places;
  value = TimesPowerOfTwo(value, -lowered);
  value = (error.too_small() ? step : -step) * DoubleUlp(value) + value;
  if (ExponentField(value) + lowered > kTopExponentField) {
    value = kLargestDouble;
    return before.bits == value.bits ? Verdict::kOverflow : Verdict::kAgain;
  }
  value = TimesPowerOfTwo(value, lowered);

  // The software arithmetic takes a denormal for zero, so the game's loop can fail to move at all,
  // or fall to zero, and then never ends.
  if (value.bits == 0) return Verdict::kUnderflow;
  if (value.bits == before.bits && field <= 52) return Verdict::kDone;

  const bool done = ExponentField(value) == field &&
                    RoundedClearly(places, !error.too_small() && IsPowerOfTwo(value));
  return done ? Verdict::kDone : Verdict::kAgain;
}

}  // namespace

Range numbers::Correct(Owner owner, const Decimal& decimal, F64& value) {
  const Big digits =
      BigFromDecimal(owner, decimal.first, decimal.count_before_point, decimal.count, decimal.head);
  Verdict verdict = Verdict::kAgain;
  while (verdict == Verdict::kAgain) {
    LoopHead();
    Error error(owner, digits, decimal.exponent, value);
    const i32 against_half = error.AgainstHalfPlace();
    verdict = against_half > 0 ? Move(error, value) : SettleSmallError(error, against_half, value);
    error.Release();
  }
  BigRelease(owner, digits);
  if (verdict == Verdict::kDone) return Range::kInside;
  return verdict == Verdict::kOverflow ? Range::kOverflow : Range::kUnderflow;
}

i64 DoubleToInt64::Body(F64 value) {
  return value < 0.0 ? 0 - DoubleToUInt64(-value) : DoubleToUInt64(value);
}

}  // namespace lifted
