// The objects' matrix helpers, against products worked out by hand.
#include <vector>

#include "lifted/mission/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

struct ObjectMatrices : GameTest {
  Ptr<Matrix4> NewMatrix(const std::vector<double>& values) {
    const Ptr<Matrix4> matrix = New<Matrix4>();
    PlantFloats(matrix, values);
    return matrix;
  }
  static std::vector<u32> Words(Ptr<Matrix4> matrix) {
    std::vector<u32> words;
    for (i32 i = 0; i < 16; ++i) words.push_back(matrix.As<u32>()[i]);
    return words;
  }
};

TEST_F(ObjectMatrices, ATransposeInPlaceKeepsEveryBitPattern) {
  const Ptr<Matrix4> matrix = New<Matrix4>();
  std::vector<u32> words(16);
  for (u32 i = 0; i < 16; ++i) words[i] = 0x3F800000 + i;
  words[1] = 0x80000000;   // negative zero
  words[6] = 0x00000001;   // a denormal, which the FPU would flush
  words[11] = 0x7FC00000;  // no number at all
  for (i32 i = 0; i < 16; ++i) matrix.As<u32>()[i] = words[i];

  TransposeMatrix(matrix, matrix);

  std::vector<u32> expected(16);
  for (u32 row = 0; row < 4; ++row) {
    for (u32 column = 0; column < 4; ++column) expected[row * 4 + column] = words[column * 4 + row];
  }
  EXPECT_THAT(Words(matrix), ElementsAreArray(expected));
}

TEST_F(ObjectMatrices, APreRotationAboutXMixesRowsOneAndTwoAndKeepsTheOthers) {
  for (i32 i = 0; i < 4; ++i) IdentityMatrix->rows[i]->lanes[i] = 1.0f;
  // Not a true turn, but weights whose products with these rows are exact.
  const auto& turns = Stub(Vu0MatrixRotateX, [](Ptr<Matrix4> to, Ptr<Matrix4>, F32) {
    PlantFloats(to, {1, 0, 0, 0, 0, 0.625, 0.75, 0, 0, -0.75, 0.625, 0, 0, 0, 0, 1});
  });
  const Ptr<Matrix4> source = NewMatrix({1, 2, 3, 4, 8, 16, 24, 32, -8, 8, 16, 0, 5, 6, 7, 1});
  const Ptr<Matrix4> result = New<Matrix4>();

  PreRotateMatrixX(result, source, 0.5f);

  ASSERT_THAT(turns, ElementsAre(FieldsAre(testing::_, Ptr<Matrix4>(IdentityMatrix), F32(0.5f))));
  // Row 1: 0.625 row 1 + 0.75 row 2; row 2: 0.625 row 2 - 0.75 row 1.
  EXPECT_THAT(HostFloats(result, 16),
              ElementsAre(1, 2, 3, 4, -1, 16, 27, 20, -11, -7, -8, -24, 5, 6, 7, 1));
}

TEST_F(ObjectMatrices, ATransformScalesTurnsAboutZThenXThenYAndMoves) {
  for (i32 i = 0; i < 4; ++i) IdentityMatrix->rows[i]->lanes[i] = 1.0f;
  TransformAngleWrap->h = 2.0f;
  TransformAngleWrap->p = 4.0f;
  std::vector<std::pair<char, float>> turns;
  const auto record = [&](char axis) {
    return [&turns, axis](Ptr<Matrix4> to, Ptr<Matrix4> from, F32 angle) {
      EXPECT_EQ(to, from);
      turns.emplace_back(axis, HostFloat(angle));
    };
  };
  Stub(Vu0MatrixRotateX, record('x'));
  Stub(Vu0MatrixRotateY, record('y'));
  Stub(Vu0MatrixRotateZ, record('z'));
  const Ptr<Matrix4> result = NewMatrix(std::vector<double>(16, 9.0));

  BuildTransformMatrix(result, NewVector(10, -20, 30, 99), NewVector(-3, 1, 5),
                       NewVector(2, 3, 0.5));

  // z: 5 + 2 = 7 is one period and 3 over, so 3 - 2. x: -3 + 2 = -1 truncates to no period and
  // stays one period below the others. y: 1 + 2 = 3 has no whole period.
  EXPECT_THAT(turns,
              ElementsAre(std::pair('z', 1.0f), std::pair('x', -3.0f), std::pair('y', 1.0f)));
  EXPECT_THAT(HostFloats(result, 16),
              ElementsAre(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0.5, 0, 10, -20, 30, 1));
}

}  // namespace
}  // namespace lifted
