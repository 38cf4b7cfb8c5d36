/*
 * Computes the constants that the guest's sines, tangents, arc tangents and roots read, and writes
 * them to guest memory. Argument reduction gets 2/pi and pi/2 cut from hexadecimal strings into
 * pieces of several widths, and the polynomials get series coefficients. Values are worked out in
 * host doubles or wider and narrowed to the guest's formats on storing.
 */
#include "support/library_data/library_data.h"

#include <cmath>
#include <numbers>

#include "base/text.h"
#include "lifted/library/math/data.h"
#include "lifted/library/support/routines.h"
#include "support/kit/guest_test.h"

namespace lifted {
namespace {

using namespace math;

// In hexadecimal: 2/pi after the point, and pi/2 from its leading one.
constexpr std::string_view kTwoOverPi =
    "A2F9836E4E441529FC2757D1F534DDC0DB6295993C439041FE5163ABDEBBC561B7246E3A424DD2E006492EEA"
    "09D1921CFE1DEB1CB129A73EE88235F52EBB4484E99C7026B45F7E413991D639835339F49C845F8BBDF9283B"
    "1FF897FFDE05980FEF2F118B5A0A6D1F6D367ECF27CB09B74F463F669E5FEA2D7527BAC7EBE5F17B3D0739F7"
    "8A5292EA6BFB5FB11F8D5D0856033046FC7B6BABF0CFBC209AF4361DA9E391615EE61B086599855F14A06840"
    "8DFFD8804D73273106061556CA73A8C960E27BC08C6B";
constexpr std::string_view kHalfPi = "C90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74";

constexpr u32 kErrnoAddress = 0x017FF000;

// The range must hold at least one digit, since the parse result is used unchecked, and at most 16
// to fit 64 bits.
u64 Digits(std::string_view number, std::size_t first, std::size_t count) {
  return *ps2host::ParseNumber<u64>(number.substr(first, count), 16);
}

// What `count` digits of pi/2, from digit `first` on, are worth.
double HalfPiPart(int first, int count) {
  // The first digit, C, holds the leading one, hence the 1 in the exponent: digits 0 and 1 are
  // 0xC9 = 201, and 201 / 2^7 = 1.5703125. Sixteen digits can exceed a double's 53 bits, so the
  // scaling is done in long double.
  return static_cast<double>(
      std::ldexp(static_cast<long double>(Digits(kHalfPi, first, count)), 1 - 4 * (first + count)));
}

void PlantReduction() {
  // Both tables use all 396 digits: 66 pieces of 24 bits, or 198 of 8 bits.
  for (int i = 0; i < 66; ++i) DoubleTwoOverPiChunks[i] = Digits(kTwoOverPi, 6 * i, 6);
  for (int i = 0; i < 198; ++i) FloatTwoOverPiChunks[i] = Digits(kTwoOverPi, 2 * i, 2);
  for (int i = 0; i < 8; ++i) DoubleHalfPiChunks[i] = GuestDouble(HalfPiPart(6 * i, 6));
  for (int i = 0; i < 11; ++i) FloatHalfPiChunks[i] = GuestFloat(HalfPiPart(2 * i, 2));
  for (int i = 0; i < 4; ++i) {
    DoubleTermCounts[i] = std::array{2, 3, 4, 6}[i];
    FloatTermCounts[i] = std::array{4, 7, 9, 9}[i];
  }

  const auto plant_stages = [](Ptr<HalfPiStage> stages, int count) {
    for (int i = 0; i < count; ++i) {
      // A part has at most 32 significant bits, so small whole multiples of it stay exact in a
      // double. The tail is the next 64 bits, which the following stage splits again for more
      // precision.
      stages[i]->part = GuestDouble(HalfPiPart(8 * i, 8));
      stages[i]->tail = GuestDouble(HalfPiPart(8 * i + 8, 16));
    }
  };
  plant_stages(PositiveStepStages, 2);
  plant_stages(NegativeStepStages, 2);
  plant_stages(MediumStages, 3);
  DoubleTwoOverPi = GuestDouble(2 * std::numbers::inv_pi);
  for (int i = 0; i < 32; ++i) {
    const double multiple = (i + 1) * std::numbers::pi / 2;
    DoubleHalfPiMultiples[i] = GuestDouble(multiple).HighWord();
    // Clears the low 8 bits: pi/2 as a float is 0x3FC90FDB and is stored as 0x3FC90F00.
    FloatHalfPiMultiples[i] = GuestFloat(multiple).bits & ~0xFFu;
  }
}

// Taylor series stand in for the game's fitted polynomials, and are a little less exact.
void PlantPolynomials() {
  const auto term = [](int power) { return (power / 2 % 2 ? -1 : 1) / std::tgamma(power + 1); };
  for (int i = 0; i < 6; ++i) {
    // Highest power first: cosine runs from -1/14! down to 1/4!, sine from 1/13! down to -1/3!.
    DoubleCosineCoefficients[i] = GuestDouble(term(14 - 2 * i));
    DoubleSineCoefficients[i] = GuestDouble(term(13 - 2 * i));
  }
  DoubleSineTailCoefficient = DoubleSineCoefficients[5];

  for (int i = 0; i < 11; ++i)
    ArcTangentCoefficients[i] = GuestFloat((i % 2 ? -1.0 : 1) / (2 * i + 3));
  for (int i = 0; i < 4; ++i) {
    const double angle = std::atan(i < 3 ? 0.5 * (i + 1) : INFINITY);
    ArcTangentHighParts[i] = GuestFloat(angle);
    // What rounding the angle to a float lost, so high and low together are closer than one float.
    ArcTangentLowParts[i] = GuestFloat(angle - static_cast<float>(angle));
  }

  std::vector<double> tangent = {1};  // From tan' = 1 + tan^2.
  for (int n = 1; n <= 13; ++n) {
    double square = 0;
    // Sums the x^(2n) coefficient of tan squared; integrating divides it by 2n + 1. For n = 1 that
    // gives 1/3, for n = 2 (1/3 + 1/3) / 5 = 2/15.
    for (int i = 0; i < n; ++i) square += tangent[i] * tangent[n - 1 - i];
    tangent.push_back(square / (2 * n + 1));
    TangentCoefficients[n - 1] = GuestFloat(tangent.back());
  }
}

}  // namespace

void PlantMathConstants() {
  PlantReduction();
  PlantPolynomials();
  NegativeZeroAngle = -0.0f;
  FloorHuge = 1e300;
  ScalingHuge = 1e300;
  ScalingTiny = 1e-300;
  MathLibraryVersion = ErrorMode::kSilent;
  // A record that is already set is kept.
  if (!CurrentReentrancyRecord) CurrentReentrancyRecord = Ptr<ReentrancyRecord>(kErrnoAddress);
}

}  // namespace lifted
