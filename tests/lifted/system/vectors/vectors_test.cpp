/*
 * Checks vector and matrix routines against results worked out by hand or by a small model in
 * double precision. Operands are planted through New and NewVector, a routine writes to out or
 * screen, and HostFloats or Integers reads the lanes back. The projection and lighting routines
 * take no matrix: they use what earlier Load calls left behind, so a test of them loads its own
 * state first.
 */
#include <array>
#include <random>

#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::Pointwise;

using HostVector = std::array<float, 4>;

// Plain matrix arithmetic, in double precision.
HostVector Apply(Ptr<Matrix4> matrix, const HostVector& vector) {
  const std::vector<float> m = HostFloats(matrix, 16);
  HostVector result;
  for (int lane = 0; lane < 4; ++lane) {
    double sum = 0;
    // Vectors are rows here: x scales elements 0 to 3 and w scales 12 to 15, so a translation sits
    // in the last four.
    for (int row = 0; row < 4; ++row) sum += double{m[4 * row + lane]} * vector[row];
    result[lane] = static_cast<float>(sum);
  }
  return result;
}

std::array<i32, 4> Integers(Ptr<IntVec4> v) { return {v->x, v->y, v->z, v->w}; }

struct Vectors : GameTest {
  Ptr<Matrix4> NewMatrix(const std::vector<double>& values) {
    const Ptr<Matrix4> matrix = New<Matrix4>();
    PlantFloats(matrix, values);
    return matrix;
  }

  const Ptr<Vec4> out = New<Vec4>();
  const Ptr<IntVec4> screen = New<IntVec4>(3);
};

TEST_F(Vectors, OnlyTheFourLaneFormsTouchW) {
  const Ptr<Vec4> a = NewVector(1, 2, 3, 4);
  const Ptr<Vec4> b = NewVector(40, 50, 60, 70);
  const struct {
    Fn<void(Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>)> routine;
    HostVector expected;
  } cases[] = {
      {VectorAdd, {41, 52, 63, 4}},          {VectorAdd4, {41, 52, 63, 74}},
      {VectorSubtract, {-39, -48, -57, 4}},  {VectorSubtract4, {-39, -48, -57, -66}},
      {VectorMultiply, {40, 100, 180, 280}}, {VectorCross, {-30, 60, -30, 4}},
  };
  // out is reused, so w tells a copied lane from a skipped one: VectorAdd4 leaves 74 there, and
  // the 4 expected from VectorSubtract next must come from a.
  for (const auto& [routine, expected] : cases) {
    routine(out, a, b);
    EXPECT_THAT(HostFloats(out), testing::ElementsAreArray(expected)) << std::hex << routine.pc;
  }
  VectorScale(out, a, -2.0f);
  EXPECT_THAT(HostFloats(out), ElementsAre(-2, -4, -6, 4));
  VectorScale4(a, a, 0.5f);
  EXPECT_THAT(HostFloats(a), ElementsAre(0.5, 1, 1.5, 2));
}

TEST_F(Vectors, NormalisingAndConvertingRoundTowardZeroAndSaturate) {
  VectorNormalize(out, NewVector(3, 4, 0, 9));
  // Neither 3/5 nor 4/5 is an exact float; each comes out as the neighbour below, even where the
  // one above is nearer.
  EXPECT_THAT(HostFloats(out), ElementsAre(0.59999996f, 0.79999995f, 0, 9));
  VectorNormalize(out, NewVector(0, 0, 0, 9));
  EXPECT_THAT(HostFloats(out), ElementsAre(0, 0, 0, 9));

  VectorToInt(screen, NewVector(2.9, -2.9, 3e9, -3e9));
  EXPECT_THAT(Integers(screen), ElementsAre(2, -2, INT32_MAX, INT32_MIN));
  // In sixteenths 1.5 is 24 and survives the round trip, while -0.03 is -0.48 and is cut to 0.
  VectorToFixed4(screen, NewVector(1.5, -0.03, 0, 2));
  VectorFromFixed4(out, screen);
  EXPECT_THAT(HostFloats(out), ElementsAre(1.5, 0, 0, 2));
}

TEST_F(Vectors, AProductInPlaceAppliesItsSecondMatrixFirst) {
  std::mt19937 random(15);
  std::uniform_real_distribution<double> value(-2, 2);
  const auto random_matrix = [&] {
    std::vector<double> values(16);
    for (double& element : values) element = value(random);
    return NewMatrix(values);
  };
  for (int round = 0; round < 50; ++round) {
    const Ptr<Matrix4> outer = random_matrix();
    const Ptr<Matrix4> inner = random_matrix();
    // Worked out before the product, which overwrites inner.
    const HostVector expected = Apply(outer, Apply(inner, {1, -2, 3, 1}));
    MatrixMultiply(inner, outer, inner);
    MatrixApply(out, inner, NewVector(1, -2, 3, 1));
    EXPECT_THAT(HostFloats(out), Pointwise(FloatNear(1e-4f), expected));
  }
}

TEST_F(Vectors, ProjectsWithTheResidentTransformAndFog) {
  LoadMatrixVu0(NewMatrix({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 8, 0}));  // w = z
  LoadVectorPairVu0(NewVector(0, 0, 0, 0.5), NewVector(0, 0, 0, 8));
  const Ptr<Vec4> near = NewVector(1, -3, 2);
  const Ptr<Vec4> far = NewVector(6, 6, 4);

  // With w = 3 the inverse falls just short of a third, so 6 / w stays under 2 and gives 31
  // sixteenths, not 32; w / w gives 15 likewise.
  TransformPerspective(screen, NewVector(3, 6, 3));  // A third is rounded down.
  EXPECT_THAT(Integers(screen), ElementsAre(31, 63, 42, 15));

  // The first result overwrites the second point, which has been read by then.
  TransformPerspectiveLinearW3(far.As<IntVec4>(), screen, screen + 1, near, far, near);
  // The far point: x is 12 / 4 = 3, or 48 sixteenths, and the last lane is the fog, 0.5 + 8 / 4 =
  // 2.5, or 40.
  EXPECT_THAT(Integers(screen), ElementsAre(48, 48, 32, 40));
  EXPECT_THAT(Integers(screen + 1), ElementsAre(16, -48, 64, 72));
}

TEST_F(Vectors, ALightThatFacesAwayLeavesTheAmbientColour) {
  LoadLightMatrixVu0(NewMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));
  LoadLightColorMatrixVu0(NewMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25, 0.25, 0.25, 1}));
  const Ptr<Vec4> colour = NewVector(100, 100, 100, 128);
  LightVertexColor3(screen, screen + 1, screen + 2, NewVector(1, 0, 0), NewVector(-1, -1, -1),
                    NewVector(0, 0.5, -1), colour, colour, NewVector(8, 8, 8, 8));
  EXPECT_THAT(Integers(screen), ElementsAre(125, 25, 25, 128));
  EXPECT_THAT(Integers(screen + 1), ElementsAre(25, 25, 25, 128));
  // Negative light counts as 0, so z keeps the ambient 0.25 * 8 = 2, while y gets (0.5 + 0.25) * 8
  // = 6.
  EXPECT_THAT(Integers(screen + 2), ElementsAre(2, 6, 2, 8));
}

}  // namespace
}  // namespace lifted
