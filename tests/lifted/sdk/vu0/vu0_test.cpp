// The matrix library against the same mathematics in the host's doubles.
#include <array>
#include <cmath>
#include <numbers>

#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::Pointwise;

using Matrix = std::vector<double>;  // row by row

const Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const Matrix kSkewed = {1, 2, 3, 0.5, -4, 5, 6, 0.25, 7, -8, 9, 2, 10, 11, -12, 1};

// Vectors are rows here, so the product applies `first` and then `second`. Element 6, for example,
// is row 1 of `first` times column 2 of `second`.
Matrix Then(const Matrix& first, const Matrix& second) {
  Matrix product(16);
  for (int i = 0; i < 16; ++i) {
    for (int k = 0; k < 4; ++k) product[i] += first[i / 4 * 4 + k] * second[k * 4 + i % 4];
  }
  return product;
}

// Right-handed, about axis 0, 1 or 2.
Matrix Rotation(int axis, double angle) {
  // The other two axes follow in cyclic order: for axis 0 they are 1 and 2, which puts the sine in
  // row 1, column 2 and its negative in row 2, column 1.
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  Matrix rotation = kIdentity;
  rotation[a * 4 + a] = rotation[b * 4 + b] = std::cos(angle);
  rotation[a * 4 + b] = std::sin(angle);
  rotation[b * 4 + a] = -std::sin(angle);
  return rotation;
}

class Vu0Library : public GameTest {
 protected:
  Ptr<Matrix4> NewMatrix(const Matrix& values) {
    const Ptr<Matrix4> matrix = New<Matrix4>();
    PlantFloats(matrix, values);
    return matrix;
  }
  // The expected doubles are narrowed to singles first, so an error of 0 asks for equality with
  // the nearest single.
  static auto Near(const Matrix& expected, float error) {
    return Pointwise(FloatNear(error), std::vector<float>(expected.begin(), expected.end()));
  }
};

TEST_F(Vu0Library, RotatesInPlaceAboutEachAxisOverTheWholeCircle) {
  const std::array<Fn<void(Ptr<Matrix4>, Ptr<Matrix4>, F32)>, 3> rotations = {
      Vu0MatrixRotateX, Vu0MatrixRotateY, Vu0MatrixRotateZ};
  for (int axis = 0; axis < 3; ++axis) {
    // Steps of 15 degrees from -180 to 180 take in both ends of the range and the angle 0.
    for (int step = -12; step <= 12; ++step) {
      const double angle = step * std::numbers::pi / 12;
      const Ptr<Matrix4> matrix = NewMatrix(kSkewed);
      // Source and destination are the same matrix, so a routine that overwrote a row before it
      // was done with it would fail here.
      rotations[axis](matrix, matrix, GuestFloat(angle));
      // A sine near 0 is the root of a small difference, and has few good digits.
      const float error = step % 12 == 0 ? 1e-2f : 1e-4f;
      EXPECT_THAT(HostFloats(matrix, 16), Near(Then(kSkewed, Rotation(axis, angle)), error))
          << "axis " << axis << ", angle " << angle;
    }
  }
}

TEST_F(Vu0Library, BuildsAPlacementAndItsInverse) {
  const Ptr<Matrix4> placement = NewMatrix(kSkewed), inverse = New<Matrix4>();
  Vu0MatrixIdentity(placement);
  EXPECT_THAT(HostFloats(placement, 16), Near(kIdentity, 0));
  Vu0MatrixRotateZyx(placement, placement, NewVector(0.4, -1.1, 2.5));
  // The 99 must be ignored: the expected matrix keeps its 1 in the last element.
  Vu0MatrixTranslate(placement, placement, NewVector(10, -20, 30, 99));

  // The vector holds the angles about x, y and z, but the turn about z is applied first and the
  // one about x last.
  Matrix expected = Then(Then(Rotation(2, 2.5), Rotation(1, -1.1)), Rotation(0, 0.4));
  expected[12] = 10, expected[13] = -20, expected[14] = 30;
  EXPECT_THAT(HostFloats(placement, 16), Near(expected, 1e-5f));

  Vu0MatrixCopy(inverse, placement);
  // This inverse suits a matrix made only of a rotation and a translation, which is why the skewed
  // values were replaced by the identity first. Multiplying it by the placement must give the
  // identity again.
  Vu0MatrixRigidInverse(inverse, inverse);
  Vu0MatrixMultiply(inverse, inverse, placement);
  EXPECT_THAT(HostFloats(inverse, 16), Near(kIdentity, 1e-4f));
}

TEST_F(Vu0Library, MultipliesInnerFirstAndTransposesInPlace) {
  const Matrix other = {0, 1, 0, 2, 3, 0, 1, 0, 0, 4, 0, 1, 1, 0, 5, 0};
  const Ptr<Matrix4> inner = NewMatrix(kSkewed);
  // The second argument is the outer matrix, applied last, and the result goes over the inner one.
  // These values are all small multiples of a quarter, so the sums are exact and no error is
  // allowed.
  Vu0MatrixMultiply(inner, NewMatrix(other), inner);
  EXPECT_THAT(HostFloats(inner, 16), Near(Then(kSkewed, other), 0));

  const Ptr<Matrix4> matrix = NewMatrix(other);
  Vu0MatrixTranspose(matrix, matrix);
  EXPECT_THAT(HostFloats(matrix, 16), Near({0, 3, 0, 1, 1, 0, 4, 0, 0, 1, 0, 5, 2, 0, 1, 0}, 0));
}

TEST_F(Vu0Library, EachVectorOperationHasItsOwnRuleForW) {
  const Ptr<Vec4> result = NewVector(9, 9, 9, 9);
  Vu0VectorCross(result, NewVector(1, 2, 3, 7), NewVector(4, 5, 6, 7));
  EXPECT_THAT(HostFloats(result), ElementsAre(-3, 6, -3, 0));
  // The cross product clears w, while the division keeps it at 7.
  Vu0VectorDivide(result, NewVector(1, 2, 3, 7), -4.0f);
  EXPECT_THAT(HostFloats(result), ElementsAre(-0.25, -0.5, -0.75, 7));
  // The length is the root of 4 + 9 + 36, which is 7. The w of 7 is not part of it and comes out
  // as 0.
  Vu0VectorNormalize(result, NewVector(2, -3, 6, 7));
  EXPECT_THAT(HostFloats(result), Near({2. / 7, -3. / 7, 6. / 7, 0}, 1e-6f));
  // A vector without length gives zeros, not the result of a division by zero.
  Vu0VectorNormalize(result, NewVector(0, 0, 0, 7));
  EXPECT_THAT(HostFloats(result), ElementsAre(0, 0, 0, 0));
}

TEST_F(Vu0Library, ProjectsTheNearAndFarPlanesToTheirDepths) {
  const Ptr<Matrix4> matrix = NewMatrix(kSkewed);
  const Ptr<IntVec4> screen = New<IntVec4>();
  // The skewed start shows up any element that the routine fails to set.
  BuildViewScreenMatrix(matrix, 640.0f, 1.0f, 0.5f, 2048.0f, 2000.0f, 8.0f, 1024.0f, 2.0f, 256.0f);

  ProjectPointByMatrix(screen, matrix, NewVector(1, -1, 2), 0);
  // Screen values are in sixteenths. At depth 2, x is 2048 + 640 * 1 / 2 = 2368, and y, with its
  // factor of 0.5, is 2000 - 160 = 1840.
  EXPECT_EQ(screen->x, (2048 + 320) * 16);
  EXPECT_EQ(screen->y, (2000 - 160) * 16);
  EXPECT_EQ(screen->z, 1024 * 16);
  EXPECT_EQ(screen->w, 2 * 16);
  ProjectPointByMatrix(screen, matrix, NewVector(0, 0, 256), 0);
  // Depth runs backwards: the near plane at 2 gets 1024 and the far plane at 256 gets 8.
  EXPECT_EQ(screen->z, 8 * 16);
}

}  // namespace
}  // namespace lifted
