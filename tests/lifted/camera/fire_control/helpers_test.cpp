// The interpolation, clamp and direction helpers of the fire-control module.

#include <cmath>

#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the small numeric helpers one at a time with values whose results can be worked out by
// hand. Sine, cosine and arc tangent are stubbed with the host's own functions, and angles for the
// vertical cases are planted, so a special case can be told from the general formula. The helpers
// share no state beyond those planted constants and the random draws, which the spread test
// counts.
class Helpers : public GameTest {};

TEST_F(Helpers, ClampsAndApproaches) {
  const auto clamp = [](float v, float lo, float hi) {
    return HostFloat(ClampFloat(GuestFloat(v), GuestFloat(lo), GuestFloat(hi)));
  };
  EXPECT_EQ(clamp(5, 0, 1), 1.0f);
  EXPECT_EQ(clamp(-5, 0, 1), 0.0f);
  EXPECT_EQ(clamp(0.5f, 0, 1), 0.5f);
  EXPECT_EQ(clamp(0.5f, 1, 0), 0.0f);  // the upper limit is tested first

  const Ptr<F32> value = New<F32>();
  *value = GuestFloat(2);
  // The sign of the rate is dropped: 2 + (6 - 2) * 0.25 = 3. The result is both returned and
  // stored.
  EXPECT_EQ(HostFloat(ApproachStoredFloat(value, GuestFloat(6), GuestFloat(-0.25))), 3.0f);
  EXPECT_EQ(HostFloat(*value), 3.0f);

  const Ptr<Vec4> v = NewVector(0, 4, 8, 9), target = NewVector(4, 4, 0, 5);
  // Only x, y and z approach their goals. w stays 9, where a quarter of the way to 5 would give 8.
  ApproachVector(v, target, GuestFloat(0.25));
  EXPECT_THAT(HostFloats(v), ElementsAre(1, 4, 6, 9));

  EXPECT_EQ(HostFloat(SmoothStepFloat(GuestFloat(2), GuestFloat(6), GuestFloat(0.5))), 4.0f);
  EXPECT_EQ(HostFloat(SmoothStepFloat(GuestFloat(2), GuestFloat(6), GuestFloat(1))), 6.0f);
}

TEST_F(Helpers, LinesAndCurvesKeepTheirW) {
  const Ptr<Vec4> a = NewVector(0, 0, 0, 1), b = NewVector(4, 8, 12, 3), out = New<Vec4>();
  VectorLerp(out, a, b, GuestFloat(0.25));
  // w is taken from the second point, since a blend of 1 and 3 would give 1.5.
  EXPECT_THAT(HostFloats(out), ElementsAre(1, 2, 3, 3));
  const Ptr<Vec4> m0 = NewVector(1, 0, 0, 0), m1 = NewVector(0, 1, 0, 0);
  HermiteCurvePoint(out, a, b, m0, m1, GuestFloat(0));
  EXPECT_THAT(HostFloats(out), ElementsAre(0, 0, 0, 1));
  HermiteCurvePoint(out, a, b, m0, m1, GuestFloat(1));
  // At the far end the position is that of b but w is still 1, so w is not interpolated along the
  // curve.
  EXPECT_THAT(HostFloats(out), ElementsAre(4, 8, 12, 1));
  // At one half: (P0 + P1) / 2 + (M0 - M1) / 8.
  HermiteCurvePoint(out, a, b, m0, m1, GuestFloat(0.5));
  EXPECT_THAT(HostFloats(out), ElementsAre(2.125f, 3.875f, 6, 1));
}

TEST_F(Helpers, DirectionsAndRotations) {
  Stub(FloatArcTangent, [](F32 x) { return GuestFloat(std::atan(HostFloat(x))); });
  Stub(FloatArcTangent2,
       [](F32 y, F32 x) { return GuestFloat(std::atan2(HostFloat(y), HostFloat(x))); });
  // With no horizontal part the pitch comes from these two values. 1.5 differs from the 1.5708 an
  // arc tangent would give, which shows which path was taken.
  VerticalPitchDown = GuestFloat(1.5);
  VerticalPitchUp = GuestFloat(-1.5);
  const Ptr<Vec4> r = New<Vec4>();
  VectorToRotation(r, NewVector(0, -2, 0, 7));
  EXPECT_THAT(HostFloats(r), ElementsAre(1.5f, 0, 0, 0));
  VectorToRotation(r, NewVector(0, 1, 0));
  EXPECT_EQ(HostFloat(r->x), -1.5f);
  VectorToRotation(r, NewVector(0, -2, 2));
  EXPECT_FLOAT_EQ(HostFloat(r->x), 0.785398163f);  // looking down at 45 degrees
  VectorToRotation(r, NewVector(1, 0, 0));
  EXPECT_FLOAT_EQ(HostFloat(r->y), 1.570796327f);

  Stub(FloatSine, [](F32 x) { return GuestFloat(std::sin(HostFloat(x))); });
  Stub(FloatCosine, [](F32 x) { return GuestFloat(std::cos(HostFloat(x))); });
  const Ptr<Vec4> d = New<Vec4>();
  // Yaw is measured from the z axis towards x, so a quarter turn gives (1, 0, 0), the direction
  // that gave this yaw above.
  YawPitchToDirection(d, GuestFloat(1.570796327), GuestFloat(0));
  EXPECT_NEAR(HostFloat(d->x), 1, 1e-6);
  EXPECT_NEAR(HostFloat(d->z), 0, 1e-6);
  EXPECT_EQ(HostFloat(d->w), 1.0f);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(Helpers, SpreadsTakeOneOfTwentyOneStepsPerAngleFromTheDraws) {
  // A draw counts in units of 0x4000 with 10 as the middle: 0x3FFF is 0 units and gives step -10,
  // 0x50000 is 20 and gives 10, 0x28000 is 10 and gives 0. Ten steps make the full spread.
  std::vector<i32> draws = {0x3FFF, 0x50000, 0x54000, 0x28000};
  size_t drawn = 0;
  Stub(RandomNext, [&] { return draws[drawn++ % draws.size()]; });
  const Ptr<F32> angles = New<F32>(4);
  angles[0] = GuestFloat(1), angles[1] = GuestFloat(2), angles[2] = GuestFloat(7);
  RandomSpreadAngles(angles, angles, GuestFloat(0.5), GuestFloat(0.25));
  EXPECT_EQ(HostFloat(angles[0]), 0.5f);   // step -10
  EXPECT_EQ(HostFloat(angles[1]), 2.25f);  // step 10
  EXPECT_EQ(HostFloat(angles[2]), 7.0f);
  RandomSpreadAngles(angles, angles, GuestFloat(0), GuestFloat(0.25));
  EXPECT_EQ(HostFloat(angles[1]), 2.25f);  // step 0
  // An angle with no spread still uses up a draw. Skipping it would shift the random sequence for
  // later callers.
  EXPECT_EQ(drawn, 4u);

  Stub(FloatArcTangent2, [](F32, F32) { return GuestFloat(0); });
  Stub(FloatSine, [](F32 x) { return GuestFloat(std::sin(HostFloat(x))); });
  Stub(FloatCosine, [](F32 x) { return GuestFloat(std::cos(HostFloat(x))); });
  SpreadVerticalPitchDown = GuestFloat(1.5707963);
  // The source is also the output, so the routine must have read the vector before it stores the
  // result.
  const Ptr<Vec4> d = NewVector(0, -3, 0, 9);
  SpreadDirection(d, d, GuestFloat(0), GuestFloat(0));
  EXPECT_NEAR(HostFloat(d->y), -1, 1e-6);  // straight down, at unit length
  EXPECT_EQ(HostFloat(d->w), 1.0f);
  EXPECT_EQ(drawn, 6u);
}

}  // namespace
}  // namespace lifted
