// The ramps, the footprint probe and the angle helpers.
#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks small numeric routines by tables of inputs and exact results: the two ramps, the probe
// that casts a segment on either side of a footprint, and two angle helpers. The ramps and angle
// helpers are called directly, with thresholds planted first where they read them from globals.
// The probe runs against a stubbed cast whose hit distances a test sets before calling it, and its
// result carries the side in its sign.
TEST_F(GameTest, TheRampsRunBetweenTheirBoundsGivenInEitherOrder) {
  struct Case {
    double x, first, second, down, up;
  } cases[] = {
      {5, 10, 0, 0.5, 0.5},     {5, 0, 10, 0.5, 0.5}, {0, 10, 0, 1, 0},
      {-3, 0, 10, 1, 0},        {10, 0, 10, 0, 1},    {12, 10, 0, 0, 1},
      {2.5, 0, 10, 0.75, 0.25}, {4, 4, 4, 0, 1},  // equal bounds: the upper test comes first
  };
  for (const Case& c : cases) {
    // The bounds are sorted by the routines, so 10, 0 and 0, 10 give the same ramp. For 2.5
    // between 0 and 10, down is 7.5 / 10 and up is 2.5 / 10; outside the bounds they stay at 0 or
    // 1.
    const F32 x = GuestFloat(c.x), a = GuestFloat(c.first), b = GuestFloat(c.second);
    EXPECT_EQ(HostFloat(RampDown(x, a, b)), c.down) << c.x << " in " << c.first << ", " << c.second;
    EXPECT_EQ(HostFloat(RampUp(x, a, b)), c.up) << c.x << " in " << c.first << ", " << c.second;
  }
}

// Places the footprint at x = 100, so a cast's start tells its side, and lets a test choose where
// that side is hit.
struct FootprintProbe : GameTest {
  FootprintProbe() {
    for (i32 i = 0; i < 4; ++i) to_world->rows[i]->lanes[i] = 1.0f;
    to_world->translation->Set(100.0f, 0.0f, 0.0f, 1.0f);
    casts = &Stub(CastSegment, [this](Ptr<Vec4> start, Ptr<Vec4>, Ptr<Vec4> reached) {
      const double along = start->x > 100.0f ? plus_side : minus_side;
      if (along < 0) return 0;
      // The casts run toward -z from z = 0, so a hit at distance 6 is reported at z = -6.
      reached->Set(start->x, start->y, GuestFloat(-along), 1.0f);
      return 1;
    });
  }
  // The arguments are the offset to either side, the height, the reach and the near distance, in
  // that order.
  F32 Probe() { return ProbeFootprintSides(to_world, 2.0f, 3.0f, 10.0f, 2.0f); }

  const Ptr<Matrix4> to_world = New<Matrix4>();
  const Calls<Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>>* casts;
  double plus_side = -1, minus_side = -1;  // how far along each side a hit lies; < 0 for none
};

TEST_F(FootprintProbe, BothSidesAreCastInWorldSpaceAndClearSidesGiveNothing) {
  EXPECT_EQ(HostFloat(Probe()), 0.0f);
  ASSERT_EQ(casts->size(), 2u);
  const auto& [start_a, end_a, hit_a] = casts->at(0);
  const auto& [start_b, end_b, hit_b] = casts->at(1);
  EXPECT_THAT(HostFloats(start_a), ElementsAre(102, 3, 0, 1));
  EXPECT_THAT(HostFloats(end_a), ElementsAre(102, 3, -10, 1));
  EXPECT_THAT(HostFloats(start_b), ElementsAre(98, 3, 0, 1));
  EXPECT_THAT(HostFloats(end_b), ElementsAre(98, 3, -10, 1));
  // Both casts write to the same point, so the first hit has to be used before the second cast is
  // made.
  EXPECT_EQ(hit_a, hit_b);
}

// The strength is (10 - distance) / (10 - 2), at most 1, and negative for a hit on the -x side. A
// distance of 4 gives 6 / 8 = 0.75.
TEST_F(FootprintProbe, TheNearerHitGivesAStrengthFallingFromTheNearDistance) {
  struct Case {
    double plus, minus, strength;
  } cases[] = {
      {6, -1, 0.5},    // (6 - 2) / (10 - 2) of the way out
      {-1, 6, -0.5},   // the other side
      {4, 8, 0.75},    // the nearer of two
      {5, 5, -0.625},  // a tie counts for the -x side
      {1, -1, 1},      // within the near distance: full strength
      {-1, 2, -1},
  };
  for (const Case& c : cases) {
    plus_side = c.plus, minus_side = c.minus;
    EXPECT_EQ(HostFloat(Probe()), c.strength) << c.plus << ", " << c.minus;
  }
}

TEST_F(GameTest, TheQuadrantArcTangentCorrectsForAPositiveDenominatorOnly) {
  QuadrantTurnDown = 10.0f, QuadrantTurnUp = 20.0f;
  QuadrantVerticalDown = -7.0f, QuadrantVerticalUp = 7.0f;
  // The arc tangent is replaced by the identity, so the results show the bare quotient and its
  // correction.
  const auto& arcs = Stub(FloatArcTangent, [](F32 x) { return x; });
  EXPECT_EQ(HostFloat(QuadrantArcTangent(3.0f, 0.0f)), 7.0f);
  EXPECT_EQ(HostFloat(QuadrantArcTangent(-3.0f, 0.0f)), -7.0f);
  // With a zero denominator no quotient is formed and the numerator's sign decides; a numerator of
  // zero goes with the negative ones.
  EXPECT_EQ(HostFloat(QuadrantArcTangent(0.0f, 0.0f)), -7.0f);
  EXPECT_THAT(arcs, IsEmpty());
  // A positive quotient is turned down by 10 and a negative one up by 20. With the denominator
  // negative, the -1.5 below is returned as it is.
  EXPECT_EQ(HostFloat(QuadrantArcTangent(3.0f, 2.0f)), 1.5f - 10.0f);
  EXPECT_EQ(HostFloat(QuadrantArcTangent(-3.0f, 2.0f)), -1.5f + 20.0f);
  EXPECT_EQ(HostFloat(QuadrantArcTangent(3.0f, -2.0f)), -1.5f);
  EXPECT_THAT(arcs, ElementsAre(F32(1.5f), F32(-1.5f), F32(-1.5f)));
}

TEST_F(GameTest, AnAngleDifferenceIsCorrectedOnceAtMost) {
  AngleDifferenceMax = 3.0f, AngleDifferenceTurnDown = 6.0f;
  AngleDifferenceMin = -3.0f, AngleDifferenceTurnUp = 6.0f;
  EXPECT_EQ(HostFloat(WrapAngleDifference(2.0f, 1.0f)), 1.0f);
  EXPECT_EQ(HostFloat(WrapAngleDifference(4.0f, 0.0f)), -2.0f);
  EXPECT_EQ(HostFloat(WrapAngleDifference(0.0f, 4.0f)), 2.0f);
  // 20 - 0 is lowered by 6 a single time, so the result can remain above the maximum of 3.
  EXPECT_EQ(HostFloat(WrapAngleDifference(20.0f, 0.0f)), 14.0f);
}

}  // namespace
}  // namespace lifted
