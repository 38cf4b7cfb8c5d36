// The shapes of the pilot's score factors and the box outcode.

#include "lifted/pilot/behaviour/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using PilotFactors = GameTest;

// Pins down the small functions that the pilot's scores are built from, each a plain function of
// its arguments with no shared state. The ramp and the falloff move between 0 and 1 over centre
// plus or minus width, and the triangle peaks at the centre. The other tests cover the blends and
// bonuses and the box test in the horizontal plane, with their edge values.
TEST_F(PilotFactors, RampsAndTheTriangleIgnoreTheSignOfTheirWidth) {
  struct Case {
    double x, centre, width, rising, falling, triangle;
  };
  const float largest = 3.4028235e38f;
  for (const Case& c : {
           Case{0, 0.25, 0.25, 0, 1, 0},         // the ammunition factor: nothing left
           Case{0.25, 0.25, 0.25, 0.5, 0.5, 1},  // a quarter
           Case{0.5, 0.25, -0.25, 1, 0, 0},      // half and more
           Case{30, 60, 30, 0, 1, 0},            // the penalty of a stalled behaviour
           Case{31, 60, 30, 1 / 60.0, 1 - 1 / 60.0, 1 / 30.0},
           Case{60, 60, 30, 0.5, 0.5, 1},
           Case{90, 60, -30, 1, 0, 0},
           Case{-1, 0, 0, 0, 1, 0},
           Case{1, 0, 0, 1, 0, 0},
       }) {
    SCOPED_TRACE(c.x);
    const F32 x = GuestFloat(c.x), centre = GuestFloat(c.centre), width = GuestFloat(c.width);
    // For x 31, centre 60 and width 30 the ramp starts at 30 and ends at 90, giving (31 - 30) /
    // 60. The falloff is one less that, and the triangle is 1 - 29 / 30.
    EXPECT_NEAR(HostFloat(RisingRamp(x, centre, width)), c.rising, 1e-6);
    EXPECT_NEAR(HostFloat(LinearFalloff(x, centre, width)), c.falling, 1e-6);
    EXPECT_NEAR(HostFloat(TriangularWeight(x, centre, width)), c.triangle, 1e-6);
  }
  // A width of nothing at the centre divides nothing by nothing.
  EXPECT_EQ(HostFloat(RisingRamp(0.0f, 0.0f, 0.0f)), largest);
  // These two subtract the quotient from one, and one is lost beside so large a number, so the
  // sign turns and no clamp to 0 applies.
  EXPECT_EQ(HostFloat(LinearFalloff(0.0f, 0.0f, 0.0f)), -largest);
  EXPECT_EQ(HostFloat(TriangularWeight(0.0f, 0.0f, 0.0f)), -largest);
}

TEST_F(PilotFactors, HalfPullsChancesJoinAndStayingIsRewarded) {
  // The result is the mean of the argument and 0.5, with no clamp: 2 gives 1.25 and -1 gives
  // -0.25.
  EXPECT_EQ(HostFloat(PullTowardHalf(0.0f)), 0.25f);
  EXPECT_EQ(HostFloat(PullTowardHalf(2.0f)), 1.25f);
  EXPECT_EQ(HostFloat(PullTowardHalf(-1.0f)), -0.25f);
  // Chances join as a + b - a * b, here 0.5 + 0.5 - 0.25.
  EXPECT_EQ(HostFloat(ProbabilityOr(0.5f, 0.5f)), 0.75f);
  EXPECT_FLOAT_EQ(HostFloat(ProbabilityOr(1.0f, 0.3f)), 1.0f);
  EXPECT_FLOAT_EQ(HostFloat(ProbabilityOr(0.0f, 0.3f)), 0.3f);
  struct Case {
    i32 done, expected;
    float bonus;
  };
  // The bonus is not a straight line, as 75 of 100 still leaves half of it. It stays at 1 once the
  // expected time is passed, and an expected time of zero gives 1 as well.
  for (const Case& c : {Case{0, 100, 2.0f}, Case{75, 100, 1.5f}, Case{100, 100, 1.0f},
                        Case{150, 100, 1.0f}, Case{0, 0, 1.0f}}) {
    EXPECT_EQ(HostFloat(PersistenceBonus(c.done, c.expected)), c.bonus) << c.done;
  }
}

TEST_F(PilotFactors, TheOutcodeTellsEachSideOfTheGrownBox) {
  const Ptr<AreaBox> box = New<AreaBox>();
  box->upper->Set(10.0f, 0.0f, 20.0f);
  box->lower->Set(-10.0f, 0.0f, -20.0f);
  const Ptr<Vec4> point = New<Vec4>();
  struct Case {
    double x, z, margin;
    i32 code;
  };
  // The bits are 1 and 2 for x below and above the box, 4 and 8 for z. A point on the grown edge
  // is inside: -12 with a margin of 2. A margin of -50 turns the box inside out, with x bounds of
  // 40 and -40, so the middle is beyond every side and gives 15.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{-12, 0, 2, 0}, Case{-12.5, 0, 2, 1},
                        Case{11, 0, 0, 2}, Case{0, -21, 0, 4}, Case{0, 21, 0, 8},
                        Case{-11, 21, 0, 9}, Case{5, 0, -6, 2}, Case{0, 0, -50, 15}}) {
    // The height of 1000 is far outside the box and must not matter.
    point->Set(GuestFloat(c.x), 1000.0f, GuestFloat(c.z));
    EXPECT_EQ(BoxOutcodeXZ(point, box, GuestFloat(c.margin)), c.code) << c.x << ", " << c.z;
  }
}

}  // namespace
}  // namespace lifted
