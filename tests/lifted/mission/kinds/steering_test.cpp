// The spring turn, the rate step, the yaw turn, the direction from angles and the length clamp.
#include <limits>

#include "kinds_fixture.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/tables.h"

namespace lifted {
namespace {

using Steering = KindsFixture;

struct Spring : KindsFixture {
  Spring() {
    // The wrap of the difference is the camera code's; here it is the plain difference.
    Stub(WrapAngleFcs, [](F32 target, F32 current) { return target - current; });
    PlantFloats(&SpringSettleAngle, {1, 2, 0.5, 0.25, 180, 360, -180, 360});
    PlantFloats(spring, {0.25, 0.5});
  }
  const Ptr<F32> angle = New<F32>();
  const Ptr<F32> rate = New<F32>();
  const Ptr<F32> spring = New<F32>(2);
};

TEST_F(Spring, ASettledAngleOnlyStopsItsRate) {
  *angle = GuestFloat(10.0);
  *rate = GuestFloat(-0.2);
  // 11.5 is 1.5 ahead: not within 1 above; 8.5 is 1.5 behind: within 2 below.
  EXPECT_EQ(SpringTurnAngle(angle, rate, spring, GuestFloat(8.5)), 1);
  EXPECT_EQ(*angle, GuestFloat(10.0));
  EXPECT_EQ(*rate, GuestFloat(0.0));
  *rate = GuestFloat(-0.3);  // not within 0.25 below
  EXPECT_EQ(SpringTurnAngle(angle, rate, spring, GuestFloat(10.0)), 0);
}

TEST_F(Spring, TheRateIsDampedPulledTowardTheTargetAndTheAngleWrapped) {
  *angle = GuestFloat(10.0);
  *rate = GuestFloat(4.0);
  EXPECT_EQ(SpringTurnAngle(angle, rate, spring, GuestFloat(30.0)), 0);
  // (4 - 4 x 0.25) + 20 x 0.5
  EXPECT_EQ(*rate, GuestFloat(13.0));
  EXPECT_EQ(*angle, GuestFloat(23.0));
  *angle = GuestFloat(170.0);
  *rate = GuestFloat(0.0);
  // A rate of 540 carries the angle to 710, which takes two steps to come back.
  SpringTurnAngle(angle, rate, spring, GuestFloat(1250.0));
  EXPECT_EQ(*angle, GuestFloat(-10.0));
}

TEST_F(Steering, TheRateStepsWithAnInputAndDecaysWithout) {
  const Ptr<F32> rate = New<F32>();
  struct Case {
    double before, input, after;
  };
  for (const Case c : {Case{1, 1, 1.5}, Case{1, -1, 0.5}, Case{1.8, 1, 2}, Case{-1.8, -1, -2},
                       Case{5, 1, 2}, Case{1, 0, 0.75}}) {
    *rate = GuestFloat(c.before);
    StepRateWithInput(rate, GuestFloat(0.5), GuestFloat(2.0), GuestFloat(0.75),
                      GuestFloat(c.input));
    EXPECT_EQ(*rate, GuestFloat(c.after)) << c.before << " " << c.input;
  }
  // A denormal input counts as none.
  *rate = GuestFloat(1.0);
  StepRateWithInput(rate, GuestFloat(0.5), GuestFloat(2.0), GuestFloat(0.75), F32::FromBits(1));
  EXPECT_EQ(*rate, GuestFloat(0.75));
}

TEST_F(Steering, TheYawMovesByTheOldRateAndTheInputShowsNextTime) {
  PlantFloats(&ObjectYawUpper, {180, 360, -180, 360, 90, 360});
  Spawn(0)->turn_acceleration = GuestFloat(2.0);
  Spawn(0)->turn_rate_limit = GuestFloat(5.0);
  const Ptr<EntityRecord> e = Entity(0);
  Object(0)->angles->y = GuestFloat(170.0);
  e->yaw_rate = GuestFloat(20.0);
  TurnEntityYaw(e, Object(0), Spawn(0), GuestFloat(-1.0), GuestFloat(0.5));
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(-170.0));
  EXPECT_EQ(e->yaw, GuestFloat(-80.0));
  EXPECT_EQ(e->yaw_rate, GuestFloat(5.0));  // 18 held at the limit
  Object(0)->angles->y = GuestFloat(10.0);
  TurnEntityYaw(e, Object(0), Spawn(0), GuestFloat(0.0), GuestFloat(0.5));
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(15.0));
  EXPECT_EQ(e->yaw, GuestFloat(-255.0));  // 105 is above the offset: one wrap
  EXPECT_EQ(e->yaw_rate, GuestFloat(2.5));
}

// A wrap is the game's loop, step by step. A step that cannot move the yaw, a zero one or one lost
// beside the largest float, leaves it as it is where the game would step forever; the run's loop
// budget stops such a loop, and those cases come last because that budget is not given back.
TEST_F(Steering, TheYawIsWrappedStepByStepUntilAStepCannotMoveIt) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  const Ptr<EntityRecord> e = Entity(0);
  struct Case {
    double before, step_down, step_up, after;
  };
  for (const Case c : {Case{1000, 360, 360, -80}, Case{-1000, 360, 360, 80},
                       Case{190, 720, 360, -170}, Case{500, 0, 360, 500}, Case{-500, 360, 0, -500},
                       Case{kLargest, 360, 360, kLargest}, Case{-kLargest, 360, 360, -kLargest}}) {
    PlantFloats(&ObjectYawUpper, {180, c.step_down, -180, c.step_up, 90, 360});
    Object(0)->angles->y = GuestFloat(c.before);
    e->yaw_rate = GuestFloat(0.0);
    EXPECT_EQ(StopTextOf(
                  [&] { TurnEntityYaw(e, Object(0), Spawn(0), GuestFloat(0.0), GuestFloat(0.5)); }),
              "")
        << c.before;
    EXPECT_EQ(Object(0)->angles->y, GuestFloat(c.after)) << c.before;
  }
}

TEST_F(Steering, TheDirectionComesFromTheSineTableAtTheTruncatedSteps) {
  DirectionTurn = GuestFloat(4096.0);
  SineTable[100] = GuestFloat(0.25);
  SineTable[1124] = GuestFloat(0.75);
  SineTable[200] = GuestFloat(0.5);
  SineTable[1224] = GuestFloat(0.125);
  SineTable[4095] = GuestFloat(-0.5);
  SineTable[5119] = GuestFloat(0.875);
  const Ptr<Vec4> out = New<Vec4>();
  EntityYawPitchToDirection(out, GuestFloat(200.9), GuestFloat(100.5));
  EXPECT_THAT(HostFloats(out), ElementsAre(0.375f, -0.25f, 0.09375f, 1.0f));
  // -1.5 truncates to -1, step 4095; -0.5 to 0.
  EntityYawPitchToDirection(out, GuestFloat(-0.5), GuestFloat(-1.5));
  EXPECT_THAT(HostFloats(out), ElementsAre(0.0f, 0.5f, 0.0f, 1.0f));
}

TEST_F(Steering, OnlyALongerHorizontalLengthIsScaledDown) {
  const Ptr<Vec4> v = NewVector(3, 7, 4, 2);
  ClampHorizontalLength(v, GuestFloat(2.5));
  EXPECT_THAT(HostFloats(v), ElementsAre(1.5f, 7.0f, 2.0f, 2.0f));
  ClampHorizontalLength(v, GuestFloat(2.5));
  EXPECT_THAT(HostFloats(v), ElementsAre(1.5f, 7.0f, 2.0f, 2.0f));
  const Ptr<Vec4> up = NewVector(0, 500, 0);
  ClampHorizontalLength(up, GuestFloat(0.0));
  EXPECT_THAT(HostFloats(up), ElementsAre(0.0f, 500.0f, 0.0f, 1.0f));
}

}  // namespace
}  // namespace lifted
