// x = n * pi/2 + remainder[0] + remainder[1]. The nearer x lies to a multiple of pi/2, the more
// bits of pi/2 the subtraction needs, so it goes in stages; a large x goes to large_reduction.cpp.
#include "lifted/library/math/common.h"

namespace lifted {

using namespace math;

namespace {

// Takes the nearest multiple of pi/2 away from an angle, giving the multiple's number and a
// remainder in two words: the rounded value and what the rounding lost. Reduce chooses the route
// by magnitude: x as it stands, one step, stages, or chunks for the multiple-precision code. The
// templates are shared, and SingleReduction and DoubleReduction supply the limits, constants and
// bit operations for each width. The one-step route handles the sign itself, while the next two
// work on |x| and leave Reduce to negate their results.
template <class T>
struct Stage {
  T part, tail;
};

// The three limits are magnitudes: about pi/4, 3pi/4, and where the stages no longer suffice.
struct SingleReduction {
  using Value = F32;
  static constexpr u32 kReduced = 0x3F490FD9, kOneStep = 0x4016CBE4, kMedium = 0x43490F81;
  // How many binades the remainder may lie below x before the first stage, and then the second, is
  // too coarse.
  static constexpr i32 kBitsLostLimits[] = {8, 25};
  static constexpr F32 kHalf = 0.5f, kChunkScale = 0x1p8f;
  static constexpr i32 kChunkExponentField = 127 + 7;
  static constexpr auto Absolute = FloatAbsoluteValue;
  static constexpr auto ReduceLarge = FloatReduceLargeArgument;

  static F32 TwoOverPi() { return Bits(0x3F22F984); }
  static Ptr<i32> TwoOverPiChunks() { return FloatTwoOverPiChunks; }
  // Each part continues where the one before stopped. The parts end in at least seven zero bits
  // and n is at most 128 here, so `multiple * part` is exact.
  static Stage<F32> MediumStage(i32 index) {
    constexpr Stage<F32> kStages[] = {{Bits(0x3FC90F80), Bits(0x37354443)},
                                      {Bits(0x37354400), Bits(0x2E85A308)},
                                      {Bits(0x2E85A300), Bits(0x248D3132)}};
    return kStages[index];
  }
  // Singles add and subtract the same values, so the sign is ignored; doubles have a table for
  // each.
  static Stage<F32> StepStage(bool, i32 index) { return MediumStage(index); }
  static bool NearHalfPi(u32 magnitude) { return (magnitude & ~0xFu) == 0x3FC90FD0; }
  // The table starts at 1 * pi/2, so n must be from 1 to 32.
  static bool NearMultiple(u32 magnitude, i32 n) {
    return (magnitude & ~0xFFu) == FloatHalfPiMultiples[n - 1];
  }
  // Changes only the exponent field and drops the sign, so no significand bit is lost.
  static F32 ScaledDown(F32 x, i32 power) { return F32::FromBits(Magnitude(x) - (power << 23)); }
  static i32 ToInteger(F32 x) { return Trunc(x); }
  static F32 FromInteger(i32 n) { return ToFloat(n); }
};

struct DoubleReduction {
  using Value = F64;
  static constexpr u32 kReduced = 0x3FE921FC, kOneStep = 0x4002D97C, kMedium = 0x413921FC;
  static constexpr i32 kBitsLostLimits[] = {16, 49};
  static constexpr F64 kHalf = 0.5, kChunkScale = 0x1p24;
  static constexpr i32 kChunkExponentField = 1023 + 23;
  static constexpr auto Absolute = DoubleAbsoluteValue;
  static constexpr auto ReduceLarge = DoubleReduceLargeArgument;

  static F64 TwoOverPi() { return DoubleTwoOverPi; }
  static Ptr<i32> TwoOverPiChunks() { return DoubleTwoOverPiChunks; }
  static Stage<F64> Read(Ptr<HalfPiStage> stage) { return {stage->part, stage->tail}; }
  static Stage<F64> MediumStage(i32 index) { return Read(MediumStages[index]); }
  static Stage<F64> StepStage(bool negative, i32 index) {
    return Read(negative ? NegativeStepStages + index : PositiveStepStages + index);
  }
  static bool NearHalfPi(u32 magnitude) { return magnitude == 0x3FF921FB; }
  static bool NearMultiple(u32 magnitude, i32 n) {
    return magnitude == DoubleHalfPiMultiples[n - 1];
  }
  // The power can be negative: just above kMedium it is -3, which scales x up.
  static F64 ScaledDown(F64 x, i32 power) {
    return F64::FromWords(Magnitude(x) - (power << 20), x.LowWord());
  }
  static i32 ToInteger(F64 x) { return DoubleToInt(x); }
  static F64 FromInteger(i32 n) { return IntToDouble(n); }
};

// For |x| between about pi/4 and 3pi/4, where n can only be 1 or -1. For x = -2 the remainder is
// -2 + pi/2, about -0.43, and the result -1.
template <class R, class T = typename R::Value>
i32 ReduceByOneStep(T x, Ptr<T> remainder) {
  const bool negative = IsNegative(x);
  const auto toward_zero = [negative](T a, T b) { return negative ? a + b : a - b; };
  Stage<T> stage = R::StepStage(negative, 0);
  T rest = toward_zero(x, stage.part);
  if (R::NearHalfPi(Magnitude(x))) {
    // So close to pi/2 the first part cancels most of x, so the next part is taken off too and a
    // finer tail replaces the first.
    stage = R::StepStage(negative, 1);
    rest = toward_zero(rest, stage.part);
  }
  const T rounded = toward_zero(rest, stage.tail);
  remainder[0] = rounded;
  remainder[1] = toward_zero(rest - rounded, stage.tail);
  return negative ? -1 : 1;
}

// These two reduce |x|.
template <class R, class T = typename R::Value>
i32 ReduceInStages(T x, Ptr<T> remainder) {
  constexpr i32 kListedMultiples = 32;
  const T absolute = R::Absolute(x);
  // Adding a half before dropping the fraction picks the nearest multiple: 10 gives 6.87, so n is
  // 6 and the remainder about 0.575.
  const i32 n = R::ToInteger(absolute * R::TwoOverPi() + R::kHalf);
  const T multiple = R::FromInteger(n);

  const Stage<T> first = R::MediumStage(0);
  T rest = absolute - multiple * first.part;
  T owed = multiple * first.tail;
  T rounded = rest - owed;
  // The size test must come first, since it keeps n inside the table. An x that matches no listed
  // multiple has lost few bits, and the first stage stands.
  if (n >= kListedMultiples || R::NearMultiple(Magnitude(x), n)) {
    for (const i32 index : {1, 2}) {
      // The drop in exponent counts the bits cancelled. A zero result has exponent field 0, so it
      // also moves on to a finer stage.
      if (ExponentField(x) - ExponentField(rounded) <= R::kBitsLostLimits[index - 1]) break;
      const Stage<T> stage = R::MediumStage(index);
      const T before = rest;
      const T taken = multiple * stage.part;
      rest = before - taken;
      // `(before - rest) - taken` is the rounding error of the subtraction above, carried into the
      // amount still owed.
      owed = multiple * stage.tail - ((before - rest) - taken);
      rounded = rest - owed;
    }
  }
  remainder[0] = rounded;
  remainder[1] = (rest - rounded) - owed;
  return n;
}

// The count comes back modulo 8, so for a large x it gives the quadrant and not the full number of
// multiples.
template <class R, class T = typename R::Value>
i32 ReduceInChunks(T x, Ptr<T> remainder) {
  constexpr i32 kTwoWordPrecision = 2;
  const i32 exponent = ExponentField(x) - R::kChunkExponentField;
  const Local<T[3]> chunks;
  // Scaled so that the integer part fills one chunk, 8 bits for singles. For x = 1001 the exponent
  // is 2 and the scaled value 250.25, which gives the chunks 250, 64 and 0.
  T rest = R::ScaledDown(x, exponent);
  for (const i32 i : {0, 1}) {
    const T whole = R::FromInteger(R::ToInteger(rest));
    chunks[i] = whole;
    rest = (rest - whole) * R::kChunkScale;
  }
  chunks[2] = rest;

  // Trailing zero chunks are dropped. The first chunk holds the leading bit of x and is never
  // zero, which ends the loop.
  i32 count = 3;
  while (chunks[count - 1] == T::FromBits(0)) --count;
  return R::ReduceLarge(chunks, remainder, exponent, count, kTwoWordPrecision,
                        R::TwoOverPiChunks());
}

template <class R, class T = typename R::Value>
i32 Reduce(T x, Ptr<T> remainder) {
  const u32 magnitude = Magnitude(x);
  if (magnitude < R::kReduced) {
    remainder[0] = x;
    remainder[1] = T::FromBits(0);
    return 0;
  }
  // Infinities and NaNs must leave here, because their magnitudes would otherwise select the chunk
  // route.
  if (!IsFinite(x)) {
    remainder[0] = x - x;
    remainder[1] = remainder[0];
    return 0;
  }
  if (magnitude < R::kOneStep) return ReduceByOneStep<R>(x, remainder);

  const i32 n =
      magnitude < R::kMedium ? ReduceInStages<R>(x, remainder) : ReduceInChunks<R>(x, remainder);
  if (!IsNegative(x)) return n;
  // If |x| = n * pi/2 + r, then x = -n * pi/2 - r, so both words and the count change sign
  // together.
  remainder[0] = -remainder[0];
  remainder[1] = -remainder[1];
  return -n;
}

}  // namespace

// Every route writes two words, even when x is already small, so `remainder` needs room for both.
i32 FloatReduceByHalfPi::Body(F32 x, Ptr<F32> remainder) {
  return Reduce<SingleReduction>(x, remainder);
}

i32 DoubleReduceByHalfPi::Body(F64 x, Ptr<F64> remainder) {
  return Reduce<DoubleReduction>(x, remainder);
}

}  // namespace lifted
