/*
 * Pins down single-precision arithmetic on raw bit patterns in the two modes chosen by the global
 * FpuRoundNearest. With it false, results are cut toward zero and denormals count as signed zeros;
 * with it true, results round to nearest and denormals are kept. One test takes boundary values
 * from a table, the other compares a sweep of operand pairs with a reference worked out in double.
 * Both set the mode before they calculate.
 */
#include "runtime/core/cop1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace ps2host {
namespace {

// These are bit patterns, so kOne - 1 is the next float below one. kSmallest is the smallest
// normal value, and kMinus is the sign bit, to be ORed in.
constexpr u32 kOne = 0x3F800000, kThree = 0x40400000, kHalf = 0x3F000000, kSmallest = 0x00800000;
constexpr u32 kMax = 0x7F7FFFFF, kInfinity = 0x7F800000, kNan = 0x7FC00000, kMinus = 0x80000000;

// Fits a one-operand function to the table's two-operand signature; the second operand is ignored.
template <u32 (*kOperation)(u32)>
u32 Unary(u32 a, u32) {
  return kOperation(a);
}

u32 FromInt(u32 a, u32) { return FpuFromInt(static_cast<i32>(a)); }
u32 ToInt(u32 a, u32) { return static_cast<u32>(FpuToInt(a)); }

// Turns the relation into 0 or 1, so that the table's true and false compare as words.
template <bool (*kRelation)(u32, u32)>
u32 Holds(u32 a, u32 b) {
  return kRelation(a, b);
}

// The pattern 1 is the smallest denormal. Toward zero it counts as zero, so -2^-126 divided by it
// gives the negative maximum; to nearest the quotient is -2^23, 0xCB000000. FpuToInt truncates in
// both modes, -2.7 to -2.
TEST(Cop1, BoundaryValuesInBothRoundingModes) {
  const struct {
    u32 (*operation)(u32, u32);
    u32 a, b, toward_zero, nearest;
  } cases[] = {
      {FpuAdd, kMax, kMax, kMax, kMax},
      {FpuAdd, 1, 0, 0, 1},
      {FpuAdd, kOne, 0x33C00000, kOne, kOne + 1},  // 1 + three quarters of the last place
      {FpuAdd, kInfinity, kMinus | kInfinity, 0, 0},
      {FpuAdd, kMinus, kMinus | 1, kMinus, kMinus | 1},
      {FpuSub, kOne, 0x30800000, kOne - 1, kOne},  // 1 - 2^-30
      {FpuSub, kSmallest, kSmallest + 1, kMinus, kMinus | 1},
      {FpuSub, kMinus | kMax, kMax, kMinus | kMax, kMinus | kMax},
      {FpuMul, kOne, kInfinity, kMax, kMax},
      {FpuMul, 0, kInfinity, 0, 0},
      {FpuMul, 1, kInfinity, 0, kMax},
      {FpuMul, kMinus | kSmallest, kHalf, kMinus, kMinus | 0x00400000},
      {FpuMul, kSmallest, kOne - 1, 0, kSmallest},
      {FpuDiv, kOne, kThree, 0x3EAAAAAA, 0x3EAAAAAB},
      {FpuDiv, kOne, kMinus, kMinus | kMax, kMinus | kMax},
      {FpuDiv, kMinus | kSmallest, 1, kMinus | kMax, 0xCB000000},
      {FpuDiv, 0, 0, kMax, kMax},
      {FpuDiv, kOne, kNan, 0, 0},
      {Unary<FpuSqrt>, 0x40A00000, 0, 0x400F1BBC, 0x400F1BBD},
      {Unary<FpuSqrt>, 0xC0800000, 0, 0, 0},
      {Unary<FpuSqrt>, kMinus, 0, 0, 0},
      {Unary<FpuSqrt>, kInfinity, 0, kMax, kMax},
      {Unary<FpuNeg>, kNan, 0, 0, 0},
      {Unary<FpuNeg>, kMinus, 0, 0, 0},
      {Unary<FpuNeg>, 1, 0, kMinus, kMinus | 1},
      {Unary<FpuNeg>, kInfinity, 0, kMinus | kMax, kMinus | kMax},
      {Unary<FpuClamp>, kMinus | kNan, 0, 0, 0},
      {Unary<FpuClamp>, kMinus | kInfinity, 0, kMinus | kMax, kMinus | kMax},
      {FromInt, 0x7FFFFFFF, 0, 0x4EFFFFFF, 0x4F000000},
      {FromInt, 0x80000000, 0, 0xCF000000, 0xCF000000},
      {ToInt, 0x4EFFFFFF, 0, 0x7FFFFF80, 0x7FFFFF80},
      {ToInt, 0x4F000000, 0, 0x7FFFFFFF, 0x7FFFFFFF},
      {ToInt, kMinus | kNan, 0, 0x80000000, 0x80000000},
      {ToInt, BitsOfFloat(-2.7f), 0, 0xFFFFFFFE, 0xFFFFFFFE},
      {Holds<FpuEqual>, 1, kMinus, true, false},
      {Holds<FpuLess>, 1, 2, false, true},
      {Holds<FpuLessEqual>, 2, 1, true, false},
      {Holds<FpuLessEqual>, kNan, kNan, false, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &test - cases);
    FpuRoundNearest = false;
    EXPECT_EQ(test.operation(test.a, test.b), test.toward_zero);
    FpuRoundNearest = true;
    EXPECT_EQ(test.operation(test.a, test.b), test.nearest);
  }
}

// The rules the slow way: round to nearest, and step back when that went away from zero.
u32 ReferenceResult(double exact) {
  // NaN has to be replaced first, because clamp would let it through.
  exact = std::isnan(exact) ? 0.0 : std::clamp<double>(exact, -FLT_MAX, FLT_MAX);
  float single = static_cast<float>(exact);
  if (FpuRoundNearest) return BitsOfFloat(single);
  if (std::fabs(single) > std::fabs(exact)) single = std::nextafter(single, 0.0f);
  // A result below the smallest normal value becomes zero but keeps its sign.
  return BitsOfFloat(std::fabs(single) < FLT_MIN ? std::copysign(0.0f, single) : single);
}

// Infinities and NaN pass through unchanged here; ReferenceResult settles them after the
// operation.
double ReferenceOperand(u32 bits) {
  const float value = FloatFromBits(bits);
  return !FpuRoundNearest && std::fabs(value) < FLT_MIN ? std::copysign(0.0f, value) : value;
}

TEST(Cop1, AgreesWithAPlainReference) {
  std::vector<u32> values;
  std::mt19937 random(1);
  // Fifteen exponents, five mantissas and two signs make 150 edge values, with exponent 0 for
  // zeros and denormals and 255 for infinity and NaN. Random words, the same on each run because
  // the seed is fixed, fill up to 500.
  for (const u32 exponent : {0, 1, 2, 63, 64, 100, 126, 127, 128, 151, 190, 191, 253, 254, 255}) {
    for (const u32 mantissa : {0u, 1u, 0x400000u, 0x7FFFFFu, u32(random()) & kFloatMantissa}) {
      values.push_back(exponent << 23 | mantissa);
      values.push_back(exponent << 23 | mantissa | kMinus);
    }
  }
  while (values.size() < 500) values.push_back(static_cast<u32>(random()));

  for (const bool nearest : {false, true}) {
    // Must precede the reference operands, whose flushing depends on the mode.
    FpuRoundNearest = nearest;
    for (const u32 a : values) {
      for (const u32 b : values) {
        const double x = ReferenceOperand(a), y = ReferenceOperand(b);
        ASSERT_EQ(FpuAdd(a, b), ReferenceResult(x + y)) << a << ' ' << b;
        ASSERT_EQ(FpuSub(a, b), ReferenceResult(x - y)) << a << ' ' << b;
        ASSERT_EQ(FpuMul(a, b), ReferenceResult(x * y)) << a << ' ' << b;
        // The reference would turn 0/0 from NaN into 0, while the table expects the largest value,
        // so zero divisors are left to the table. Toward zero, a denormal b also gives y == 0.
        if (y == 0) continue;
        ASSERT_EQ(FpuDiv(a, b), ReferenceResult(x / y)) << a << ' ' << b;
      }
    }
  }
}

}  // namespace
}  // namespace ps2host
