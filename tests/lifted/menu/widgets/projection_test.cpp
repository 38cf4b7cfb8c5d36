/*
 * Checks the menu's matrix routines word by word: the projection, the camera's view matrix and its
 * product with the projection, rotation and identity. Matrices are stored as four rows with the
 * translation in the last, and a vector is taken as a row on the left. SetupMenuViewMatrix works
 * from global angles, offset and projection, so a test fills these before the call and reads the
 * results from globals afterwards.
 */
#include "lifted/library/math/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

using ProjectionTest = GameTest;

// The bits of the finite floats of greatest size, which the console's float unit gives for a
// division by zero, as it has no infinity.
constexpr u32 kNegativeLargest = 0xFF7FFFFF;
constexpr u32 kLargest = 0x7F7FFFFF;

std::vector<float> Words(Ptr<Matrix4> matrix) { return HostFloats(matrix, 16); }

TEST_F(ProjectionTest, TheProjectionScalesCentresAndMapsDepthBetweenNearAndFar) {
  struct Case {
    double d, h, v, x0, y0, min, max, near, far;
    float word10, word14;
  };
  // With span = far - near, word 10 is (min * far - max * near) / span and word 14 is near * far *
  // (max - min) / span. In the first case min * far equals max * near, so word 10 is 0.
  const Case cases[] = {
      // The menu set-up's own, with the far depth also at 65536.
      {512, 1, 0.5, 2048, 2048, 1, 65536, 1, 65536, 0.0f, 65536.0f},
      // span 8: (-8 * 2 + 0 * 10) / 8 and (10 * 2 * 8) / 8
      {100, 2, 3, 1856, 2096, 0, 8, 2, 10, -2.0f, 20.0f},
  };
  for (const Case& c : cases) {
    // The second matrix is a guard behind the first, and the filler shows that zeros are written
    // and not merely left there.
    const Ptr<Matrix4> matrix = New<Matrix4>(2);
    for (i32 i = 0; i < 32; ++i) matrix.As<u32>()[i] = 0xDEADBEEF;
    Menu3DProjection(matrix, GuestFloat(c.d), GuestFloat(c.h), GuestFloat(c.v), GuestFloat(c.x0),
                     GuestFloat(c.y0), GuestFloat(c.min), GuestFloat(c.max), GuestFloat(c.near),
                     GuestFloat(c.far));
    const float dh = c.d * c.h, dv = c.d * c.v, x0 = c.x0, y0 = c.y0;
    EXPECT_THAT(Words(matrix), ElementsAreArray<float>({dh, 0, 0, 0, 0, dv, 0, 0, x0, y0, c.word10,
                                                        1, 0, 0, c.word14, 0}));
    EXPECT_EQ(matrix[1]->rows[0]->x.Load().bits, 0xDEADBEEFu);  // nothing past its 64 bytes
  }
}

TEST_F(ProjectionTest, AFarDepthAtTheNearDepthGivesTheLargestFloatsOfTheQuotientsSigns) {
  const Ptr<Matrix4> matrix = New<Matrix4>();
  Menu3DProjection(matrix, 512.0f, 1.0f, 0.5f, 2048.0f, 2048.0f, 1.0f, 3.0f, 4.0f, 4.0f);
  EXPECT_EQ(matrix->rows[2]->z.Load().bits, kNegativeLargest);  // (-3 * 4 + 1 * 4) / 0
  EXPECT_EQ(matrix->rows[3]->z.Load().bits, kLargest);          // (4 * 4 * 2) / 0
  // The zero span affects only the depth words; the scale is still 512 * 1.
  EXPECT_EQ(matrix->rows[0]->x, GuestFloat(512));
}

TEST_F(ProjectionTest, TheCameraTurnsItsOffsetAndIsProjectedAfterwards) {
  // A turn about z alone, by an angle whose cosine is 0.6 and sine 0.8.
  const auto& cosines =
      Stub(FloatCosine, [](F32 a) { return GuestFloat(a.bits == 0 ? 1.0 : 0.6); });
  const auto& sines = Stub(FloatSine, [](F32 a) { return GuestFloat(a.bits == 0 ? 0.0 : 0.8); });
  // The fourth lane, 5, takes no part: the expected calls below hold three angles.
  MenuCameraAngles->Set(0.0f, 0.0f, 0.9272952f, 5.0f);
  MenuCameraOffset->Set(10.0f, 20.0f, 30.0f, 1.0f);
  // A projection of powers of two, under which each product is exact.
  const double scales[] = {2, 4, 8, 1};
  // Set before the call, which multiplies the view by it. Column by column the scales are 2, 4, 8
  // and 1, so the last row (-10, 20, 30, 1) becomes (-20, 80, 240, 1).
  for (i32 i = 0; i < 4; ++i) MenuProjectionMatrix->rows[i]->lanes[i] = GuestFloat(scales[i]);

  SetupMenuViewMatrix();
  const auto angle = [](double a) { return FieldsAre(GuestFloat(a)); };
  EXPECT_THAT(cosines, ElementsAre(angle(0), angle(0), angle(0.9272952)));
  EXPECT_THAT(sines, ElementsAre(angle(0), angle(0), angle(0.9272952)));
  // The offset (10, 20, 30) turned: (0.6 * 10 - 0.8 * 20, 0.8 * 10 + 0.6 * 20, 30).
  EXPECT_THAT(Words(MenuViewMatrix), ElementsAreArray<float>({0.6f, 0.8f, 0, 0, -0.8f, 0.6f, 0, 0,
                                                              0, 0, 1, 0, -10, 20, 30, 1}));
  EXPECT_THAT(
      Words(MenuViewProjectionMatrix),
      ElementsAreArray<float>({1.2f, 3.2f, 0, 0, -1.6f, 2.4f, 0, 0, 0, 0, 8, 0, -20, 80, 240, 1}));
}

TEST_F(ProjectionTest, ZeroAnglesLeaveTheSourceAndTheIdentityIsWrittenWordByWord) {
  const Ptr<Matrix4> source = New<Matrix4>();
  // Sixteen different values, so a swapped or dropped word would show.
  for (i32 i = 0; i < 16; ++i) source.As<F32>()[i] = GuestFloat(i * 1.5 - 4);
  const Ptr<Matrix4> turned = New<Matrix4>();
  RotateMatrixXYZ(turned, source, NewVector(0, 0, 0));
  EXPECT_EQ(Words(turned), Words(source));

  const Ptr<u8> block = NewBytes(80).As<u8>();
  // Four bytes into the block, the matrix covers words 1 to 16. Words 0 and 17 are its neighbours
  // and must keep the filler, which a store of whole aligned quadwords would not ensure.
  const Ptr<Matrix4> unaligned = block.As<Matrix4>(4);
  for (i32 i = 0; i < 20; ++i) block.As<u32>()[i] = 0xDEADBEEF;
  MatrixIdentity(unaligned);
  EXPECT_THAT(Words(unaligned),
              ElementsAreArray<float>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(block.As<u32>()[0], 0xDEADBEEFu);
  EXPECT_EQ(block.As<u32>()[17], 0xDEADBEEFu);
}

}  // namespace
}  // namespace lifted
