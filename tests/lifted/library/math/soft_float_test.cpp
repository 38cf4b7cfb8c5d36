/*
 * Runs the soft-float and support routines on guest values and compares them with the host's
 * operators or with fixed results. Equality is exact, so an error in the last bit fails. Expected
 * values leave the host's where the guest does: denormals, unordered comparisons, saturating
 * conversions and trapping division. The memory tests plant short patterns whose final bytes show
 * the direction of the work.
 */
#include <cmath>
#include <random>

#include "lifted/library/soft_float/routines.h"
#include "lifted/library/support/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct SoftFloat : GameTest {
  // Numbers of like size, often with few bits set so that ties and cancellation occur.
  double NextNumber() {
    // Bit 52 is set before up to 52 low bits are cleared, so the significand stays between 2^52
    // and 2^53 and cannot become zero.
    const u64 significand = (random() >> 11 | u64{1} << 52) & ~u64{0} << random() % 53;
    // Exponents of -102 to -3 give sizes from 2^-50 to just under 2^50, so no result overflows or
    // is denormal, even in single precision.
    const int exponent = static_cast<int>(random() % 100) - 102;
    return std::ldexp(static_cast<double>(significand), exponent) * (random() & 1 ? -1 : 1);
  }

  std::mt19937_64 random{13};
};

TEST_F(SoftFloat, ArithmeticAndConversionsEqualTheHosts) {
  for (int round = 0; round < 30000; ++round) {
    // Each ninth round makes the sum an exact zero and the comparison with the negated float an
    // equality.
    const double a = NextNumber(), b = round % 9 ? NextNumber() : -a;
    const F64 x = GuestDouble(a), y = GuestDouble(b);
    ASSERT_THAT(
        (std::array{HostDouble(x + y), HostDouble(x - y), HostDouble(x * y), HostDouble(x / y)}),
        ElementsAre(a + b, a - b, a * b, a / b))
        << std::hexfloat << a << ' ' << b;
    ASSERT_EQ(DoubleCompare(x, y), (a > b) - (a < b));

    const float c = static_cast<float>(a), d = static_cast<float>(b);
    const F32 s = DoubleToFloat(x), t = DoubleToFloat(y);
    ASSERT_EQ(HostDouble(FloatToDouble(s)), c);
    ASSERT_THAT((std::array{HostFloat(FloatAdd(s, t)), HostFloat(FloatSubtract(s, t)),
                            HostFloat(FloatMultiply(s, t)), HostFloat(FloatDivide(s, t))}),
                ElementsAre(c + d, c - d, c * d, c / d))
        << std::hexfloat << c << ' ' << d;
    ASSERT_EQ(FloatCompare(s, FloatNegate(t)), (c > -d) - (c < -d));

    ASSERT_EQ(DoubleToInt(x), static_cast<i32>(std::clamp<double>(a, INT32_MIN, INT32_MAX)));
    ASSERT_EQ(FloatToUInt(s), static_cast<u32>(std::clamp<double>(c, 0, UINT32_MAX)));
    // The factor 2^14 takes a to just under 2^64, the top of the unsigned range.
    ASSERT_EQ(DoubleToUInt64(x * 0x1p14), a < 0 ? 0 : static_cast<u64>(a * 0x1p14));

    const i64 n = static_cast<i64>(random()) >> random() % 64;
    ASSERT_EQ(HostDouble(Int64ToDouble(n)), static_cast<double>(n));
    ASSERT_EQ(HostFloat(IntToFloat(static_cast<i32>(n))), static_cast<float>(static_cast<i32>(n)));
  }
}

TEST_F(SoftFloat, SpecialValuesFollowIeeeButForDenormalsAndUnorderedPairs) {
  const double values[] = {0.0, -0.0, 1.5, -1.5, 1e308, INFINITY, -INFINITY, NAN};
  const auto same = [](F64 guest, double host) {
    return std::isnan(host) ? std::isnan(HostDouble(guest)) : guest.bits == GuestDouble(host).bits;
  };
  for (const double a : values) {
    for (const double b : values) {
      const F64 x = GuestDouble(a), y = GuestDouble(b);
      EXPECT_TRUE(same(x + y, a + b) && same(x - y, a - b) && same(x * y, a * b)) << a << ' ' << b;
      // 1.5 / 1e308 is a denormal on the host, so this divisor is left out.
      EXPECT_TRUE(b == 1e308 || same(x / y, a / b)) << a << ' ' << b;
      // A NaN on either side is neither less nor equal, so 1 is expected.
      EXPECT_EQ(DoubleCompare(x, y), a < b ? -1 : a != b) << a << ' ' << b;
    }
  }
  EXPECT_EQ((F64(0x1p-1030) * 0x1p100).bits, 0u);
  EXPECT_EQ((F64(0x1.Fp-1000) * 0x1p-74).bits, 1u);  // Rounding would give 2.
  EXPECT_EQ(DoubleToFloat(GuestDouble(NAN)).bits, 0x7FB00000u);
  EXPECT_EQ(HostDouble(IntToDouble(INT32_MIN)), -0x1p31);
  EXPECT_EQ(DoubleToUInt64(0x1p64), UINT64_MAX);
}

TEST_F(GameTest, WideDivisionWrapsAndTrapsAsTheGamesDoes) {
  EXPECT_EQ(Int64Divide(INT64_MIN, -1), INT64_MIN);
  EXPECT_EQ(Int64Remainder(-7, 2), -1);
  EXPECT_EQ(StopTextOf([] { UInt64Divide(1, 0); }), "a trap at 0x002D898C");
}

TEST_F(GameTest, MemoryRoutinesWorkUpwardAcrossTheirRuns) {
  const Ptr<u8> block = New<u8>(3000);
  block[0] = 1, block[1] = 2, block[2] = 0xF3;
  // The ranges overlap, so an upward copy repeats the first three bytes. 2996 leaves remainder 2
  // and gets 0xF3; byte 2999 is past the copy and stays 0.
  MemoryCopy(block + 3, block, 2996);
  EXPECT_THAT(HostBytes(block + 2996, 4), ElementsAre(0xF3, 1, 2, 0));
  EXPECT_EQ(MemoryCompare(block, block + 3, 2996), 0);
  EXPECT_EQ(MemoryCompare(block, block + 3, 2997), 0xF3);
  MemoryFill(block + 1, 0x107, 2997);
  EXPECT_THAT(HostBytes(block + 2996, 4), ElementsAre(7, 7, 2, 0));
}

TEST_F(GameTest, StaticConstructorsRunOnceFromTheLastToTheFirst) {
  const Ptr<i32> list(0x4DA330);
  list[0] = -1, list[1] = 0x1000, list[2] = 0x2000;
  Stub(Fn<void()>(0x1000));
  Stub(Fn<void()>(0x2000));
  RunStaticConstructorsOnce();
  RunStaticConstructorsOnce();
  EXPECT_THAT(StubCallNames(), ElementsAre("F_00002000", "F_00001000"));
}

}  // namespace
}  // namespace lifted
