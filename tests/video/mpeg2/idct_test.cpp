// The inverse transform against the accuracy limits of IEEE 1180, and its two forms against each
// other.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "video/mpeg2/idct.h"

namespace ps2host {
namespace {

// The random numbers that the accuracy test prescribes.
class TestRandom {
 public:
  // Takes low as a magnitude, so the result lies in -low..high. The mask keeps x below 1: with 256
  // and 255 the product truncates to 0..511, and subtracting 256 gives -256..255.
  i32 Next(i32 low, i32 high) {
    state_ = state_ * 1103515245 + 12345;
    const double x = static_cast<double>(state_ & 0x7FFFFFFE) / (0x7FFFFFFF + 1.0);
    return static_cast<i32>(x * (low + high + 1)) - low;
  }

 private:
  // Only the low 31 bits reach the result, so unsigned wraparound is harmless. The fixed seed
  // gives each generator the same sequence.
  u64 state_ = 1;
};

// The smaller factor for u == 0 makes the eight basis vectors orthonormal, which is why the two
// double transforms below undo each other without further scaling.
double Basis(int u, int x) {
  const double c = u == 0 ? std::sqrt(0.125) : 0.5;
  return c * std::cos((2 * x + 1) * u * std::numbers::pi / 16);
}

void ForwardDct(const double in[64], double out[64]) {
  for (int v = 0; v < 8; ++v) {
    for (int u = 0; u < 8; ++u) {
      double sum = 0;
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) sum += Basis(v, y) * Basis(u, x) * in[8 * y + x];
      }
      out[8 * v + u] = sum;
    }
  }
}

// Sums over frequencies where ForwardDct sums over positions, using the same basis products.
void ReferenceIdct(const double in[64], double out[64]) {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      double sum = 0;
      for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) sum += Basis(v, y) * Basis(u, x) * in[8 * v + u];
      }
      out[8 * y + x] = sum;
    }
  }
}

// The sign is applied after the draw, so {256, 255, -1} yields samples in -255..256.
struct Range {
  i32 low, high;
  int sign;
};

class IdctAccuracyTest : public testing::TestWithParam<Range> {};

TEST_P(IdctAccuracyTest, StaysWithinTheLimits) {
  const Range range = GetParam();
  constexpr int kBlocks = 10000;
  TestRandom random;
  double error_sum[64] = {}, square_sum[64] = {};
  int peak = 0;
  for (int block = 0; block < kBlocks; ++block) {
    double samples[64], coefficients[64], reference[64];
    for (double& sample : samples) sample = range.sign * random.Next(range.low, range.high);
    ForwardDct(samples, coefficients);
    i32 ours[64], scalar[64];
    for (int i = 0; i < 64; ++i) {
      // Rounding happens before the reference is computed, so both sides start from identical
      // integers and coefficient rounding does not count as error.
      coefficients[i] = std::clamp(std::round(coefficients[i]), -2048.0, 2047.0);
      ours[i] = scalar[i] = static_cast<i32>(coefficients[i]);
    }
    ReferenceIdct(coefficients, reference);
    // Both forms overwrite their input, hence the two copies.
    IdctVector(ours);
    IdctScalar(scalar);
    for (int i = 0; i < 64; ++i) {
      ASSERT_EQ(ours[i], scalar[i]) << "block " << block << " sample " << i;
      // The reference is clamped like the output; samples drawn from the 300 ranges can exceed
      // these bounds.
      const i32 expected = static_cast<i32>(std::clamp(std::round(reference[i]), -256.0, 255.0));
      const int error = ours[i] - expected;
      peak = std::max(peak, std::abs(error));
      // Signed errors cancel, so this sum exposes bias, while the squares expose spread.
      error_sum[i] += error;
      square_sum[i] += error * error;
    }
  }
  EXPECT_LE(peak, 1);
  double total_error = 0, total_square = 0;
  for (int i = 0; i < 64; ++i) {
    EXPECT_LE(std::abs(error_sum[i]) / kBlocks, 0.015) << "mean error at " << i;
    EXPECT_LE(square_sum[i] / kBlocks, 0.06) << "mean square error at " << i;
    total_error += error_sum[i];
    total_square += square_sum[i];
  }
  // Averages over all 640000 samples, so the signed total may reach 960 at most.
  EXPECT_LE(std::abs(total_error) / (64.0 * kBlocks), 0.0015);
  EXPECT_LE(total_square / (64.0 * kBlocks), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Ranges, IdctAccuracyTest,
                         testing::Values(Range{256, 255, 1}, Range{256, 255, -1}, Range{5, 5, 1},
                                         Range{5, 5, -1}, Range{300, 300, 1}, Range{300, 300, -1}));

TEST(IdctTest, ZeroGivesZeroAndTheFormsAgreeOnExtremeAndSparseBlocks) {
  i32 zero[64] = {};
  IdctVector(zero);
  for (const i32 value : zero) EXPECT_EQ(value, 0);

  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    i32 vector_form[64] = {}, scalar_form[64];
    // Saturated values, single coefficients, a DC alone and sparse columns.
    const int kind = round % 4;
    for (int i = 0; i < 64; ++i) {
      const bool set = kind == 0 || (kind == 1 && random() % 16 == 0) || (kind == 2 && i == 0) ||
                       (kind == 3 && i % 8 == 0);
      // Kind 0 leaves about a third of the entries zero. The cast precedes the subtraction because
      // the generator's result is unsigned; the values span -2048..2047.
      if (set)
        vector_form[i] = kind == 0 ? (random() % 2 ? 2047 : -2048) * (random() % 3 != 0)
                                   : static_cast<i32>(random() % 4096) - 2048;
    }
    std::copy(vector_form, vector_form + 64, scalar_form);
    IdctVector(vector_form);
    IdctScalar(scalar_form);
    for (int i = 0; i < 64; ++i) {
      ASSERT_EQ(vector_form[i], scalar_form[i]) << "round " << round << " sample " << i;
      ASSERT_GE(vector_form[i], -256);
      ASSERT_LE(vector_form[i], 255);
    }
  }
  // A DC alone: (DC + 4) >> 3 everywhere.
  i32 dc[64] = {};
  // 1020 / 8 is 127.5, so this tie checks the rounding: (1020 + 4) >> 3 is 128.
  dc[0] = 1020;
  IdctScalar(dc);
  for (const i32 value : dc) EXPECT_EQ(value, 128);
}

}  // namespace
}  // namespace ps2host
