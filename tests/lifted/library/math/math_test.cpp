/*
 * Compares the library's guest math routines with the host's over random arguments from a fixed
 * seed, so that a failure repeats. Roots, floors and scaling must agree exactly, while
 * trigonometry has a tolerance relative to the expected value. Arguments are converted to guest
 * form for the call and results back to host form for the comparison. The last test follows a
 * domain error through the library's modes, its hook and errno.
 */
#include <cmath>
#include <numbers>
#include <random>

#include "lifted/library/math/data.h"
#include "lifted/library/math/routines.h"
#include "lifted/library/support/routines.h"
#include "support/game/game_test.h"
#include "support/library_data/library_data.h"

namespace lifted {
namespace {

constexpr double kHalfPi = std::numbers::pi / 2;

struct Math : GameTest {
  Math() { PlantMathConstants(); }

  // Of either sign, with an exponent from `low` to `high`.
  double Next(int low, int high) {
    const double significand = std::uniform_real_distribution<double>(1, 2)(random);
    const int exponent = std::uniform_int_distribution<int>(low, high)(random);
    return std::ldexp(random() & 1 ? -significand : significand, exponent);
  }
  float NextFloat(int low, int high) { return static_cast<float>(Next(low, high)); }

  std::mt19937_64 random{13};
};

TEST_F(Math, RootsFloorsAndScalingAreExact) {
  for (int round = 0; round < 5000; ++round) {
    // Exponents below -1022 give subnormal doubles. The range for `b` runs from fractions below 1
    // to past 2^52, where no fraction bits are left for the floor to remove; `d` does the same for
    // singles around 2^23.
    const double a = Next(-1070, 1020), b = Next(-3, 55);
    const float c = NextFloat(-126, 126), d = NextFloat(-3, 26);
    const int power = static_cast<int>(random() % 200) - 100;
    ASSERT_EQ(HostDouble(DoubleSquareRoot(GuestDouble(std::abs(a)))), std::sqrt(std::abs(a)));
    ASSERT_EQ(HostFloat(FloatSquareRoot(GuestFloat(std::abs(c)))), std::sqrt(std::abs(c)));
    ASSERT_EQ(HostDouble(DoubleFloor(GuestDouble(b))), std::floor(b));
    ASSERT_EQ(HostFloat(FloatFloor(GuestFloat(d))), std::floor(d));
    ASSERT_EQ(HostDouble(DoubleScaleByPowerOfTwo(GuestDouble(b), 9 * power)),
              std::ldexp(b, 9 * power));
    ASSERT_EQ(HostFloat(FloatScaleByPowerOfTwo(GuestFloat(d), power)), std::ldexp(d, power));
  }
  // The two widths differ on overflow: the double becomes infinite, while the single stops at the
  // largest finite value, as the console has no single infinity.
  EXPECT_EQ(HostDouble(DoubleScaleByPowerOfTwo(-1.0, INT32_MAX)), -INFINITY);
  EXPECT_EQ(FloatScaleByPowerOfTwo(-1.0f, 200).bits, 0xFF7FFFFFu);
}

// The console truncates at each step, so a single may be a few units of its last place out.
TEST_F(Math, SingleTrigonometryIsWithinHalfAMillionth) {
  const auto near = [](F32 actual, double expected) {
    // The bound shrinks with the expected value, so an expected zero allows only an exact zero.
    return std::abs(HostFloat(actual) - expected) <= 5e-7 * std::abs(expected);
  };
  for (int round = 0; round < 20000; ++round) {
    // The first 256 rounds take the multiples of pi/2 from -128 to 127, where sine or cosine is
    // close to zero and lost digits of the reduction weigh most. Round 128 is zero itself.
    const float x = round < 256 ? static_cast<float>((round - 128) * kHalfPi) : NextFloat(-30, 6);
    const float y = NextFloat(-40, 40), unit = NextFloat(-4, -1);
    ASSERT_TRUE(near(FloatSine(GuestFloat(x)), std::sin(double{x}))) << x;
    ASSERT_TRUE(near(FloatCosine(GuestFloat(x)), std::cos(double{x}))) << x;
    ASSERT_TRUE(near(FloatTangent(GuestFloat(x)), std::tan(double{x}))) << x;
    ASSERT_TRUE(near(FloatArcSine(GuestFloat(unit)), std::asin(double{unit}))) << unit;
    ASSERT_TRUE(near(FloatArcTangent(GuestFloat(y)), std::atan(double{y}))) << y;
    ASSERT_TRUE(near(FloatArcTangent2(GuestFloat(y), GuestFloat(x)), std::atan2(double{y}, x)))
        << y << ' ' << x;
  }
}

TEST_F(Math, LargeSinglesKeepTheirAngle) {
  const Local<F32[2]> remainder;
  for (int round = 0; round < 3000; ++round) {
    const float x = NextFloat(8, 127);
    // The routine returns a count of quarter turns and leaves the rest of the angle in two
    // singles. Sine and cosine are compared instead of the angle, since whole turns do not matter.
    const double angle = FloatReduceByHalfPi(GuestFloat(x), remainder) * kHalfPi;
    // Added as doubles, because a single sum would drop the digits that the second part is there
    // to carry.
    const double rest = double{HostFloat(remainder[0])} + HostFloat(remainder[1]);
    ASSERT_NEAR(std::sin(angle + rest), std::sin(double{x}), 1e-9) << x;
    ASSERT_NEAR(std::cos(angle + rest), std::cos(double{x}), 1e-9) << x;
  }
}

// The planted Taylor series account for most of the error.
TEST_F(Math, DoubleSineAndCosineHaveThirteenDigitsAtAnySize) {
  std::vector<double> arguments = {0x1.6AC5B262CA1FFp+849};  // The nearest to a multiple of pi/2.
  for (int n = -40; n <= 40; ++n) arguments.push_back(n * kHalfPi);
  // Odd rounds stay below 2^23 and even ones go up to the largest doubles, so that both moderate
  // and huge arguments are reduced.
  for (int round = 0; round < 600; ++round) arguments.push_back(Next(-30, round % 2 ? 22 : 1023));
  for (const double x : arguments) {
    ASSERT_NEAR(HostDouble(DoubleSine(GuestDouble(x))), std::sin(x), 5e-14 * std::abs(std::sin(x)))
        << x;
    ASSERT_NEAR(HostDouble(DoubleCosine(GuestDouble(x))), std::cos(x),
                5e-14 * std::abs(std::cos(x)))
        << x;
  }
}

TEST_F(Math, ADomainErrorIsReportedAsTheLibrarysModeSays) {
  // A value that no other path gives, so a result of 7 shows that it came from here.
  math::FloatSquareRootErrorResult = 7.0;
  const struct {
    i32 mode;
    bool hook_handles;
    float result;
    i32 error;
  } cases[] = {{-1, true, 3.4028235e38f, 0}, {0, false, 0, 33}, {2, true, 7, 33}, {1, true, 9, 34}};
  // In mode -1 the hook's 9 is not used and errno stays 0. In mode 0 the hook declines, which
  // leaves 0 and error 33. Mode 2 gives the planted 7 and 33 even though the hook would handle it.
  // In mode 1 the hook's own 9 and 34 are passed on.
  for (const auto& [mode, hook_handles, result, error] : cases) {
    Stub(MathErrorHook, [handles = hook_handles](Ptr<MathErrorRecord> record) {
      // The single argument reaches the record widened to a double.
      EXPECT_EQ(HostDouble(record->first_argument), -4);
      if (handles) record->result = 9.0, record->error_code = 34;
      return handles;
    });
    math::MathLibraryVersion = static_cast<math::ErrorMode>(mode);
    *ErrnoLocation() = 0;
    EXPECT_EQ(HostFloat(FloatSquareRoot(-4.0f)), result) << mode;
    // Errno is cleared before each call, so this value comes from the current case alone.
    EXPECT_EQ(*ErrnoLocation(), error) << mode;
  }
}

}  // namespace
}  // namespace lifted
