// Aim and turn stepping with inertia.
#include "entity_fixture.h"
#include "lifted/records/tables.h"

namespace lifted {
namespace {

struct Aim : EntityFixture {
  Aim() {
    // A turn of 4096, so that an angle is its own step of the table.
    SineTableTurn = GuestFloat(4096.0);
    SineTable[0] = GuestFloat(0.0);
    SineTable[1024] = GuestFloat(1.0);
    SineTable[100] = GuestFloat(0.25);
    SineTable[1124] = GuestFloat(0.75);
    SineTable[200] = GuestFloat(0.5);
    SineTable[1224] = GuestFloat(0.125);
    Spawn(0)->lowest_pitch = GuestFloat(-300.0);
    Spawn(0)->highest_pitch = GuestFloat(300.0);
  }
  const Ptr<EntityRecord> entity = Entity(0);
};

TEST_F(Aim, TheDirectionComesFromTheTableAtThePitchAndYawSteps) {
  StepEntityAim(entity, Object(0), GuestFloat(1.0), GuestFloat(2.0), GuestFloat(0.5));
  EXPECT_THAT(HostFloats(entity->aim_direction), ElementsAre(0.0f, -0.0f, 1.0f, 1.0f));
  entity->aim_pitch = GuestFloat(100.5);
  entity->yaw = GuestFloat(200.9);
  StepEntityAim(entity, Object(0), GuestFloat(1.0), GuestFloat(2.0), GuestFloat(0.5));
  // cos(p) sin(y), -sin(p), cos(p) cos(y)
  EXPECT_THAT(HostFloats(entity->aim_direction), ElementsAre(0.375f, -0.25f, 0.09375f, 1.0f));
  // A negative step wraps by the mask.
  entity->aim_pitch = GuestFloat(-3996.0);
  entity->yaw = GuestFloat(0.0);
  StepEntityAim(entity, Object(0), GuestFloat(1.0), GuestFloat(2.0), GuestFloat(0.5));
  Spawn(0)->lowest_pitch = GuestFloat(-5000.0);
  entity->aim_pitch = GuestFloat(-3996.0);
  StepEntityAim(entity, Object(0), GuestFloat(1.0), GuestFloat(2.0), GuestFloat(0.5));
  EXPECT_EQ(entity->aim_direction->y, GuestFloat(-0.25));
}

TEST_F(Aim, ThePitchHoldsAtItsLimitsAndTheRateGrowsOrDiesAway) {
  entity->aim_pitch = GuestFloat(299.0);
  entity->pitch_rate = GuestFloat(1.5);
  entity->requests = 0x0300;  // both: up wins
  StepEntityAim(entity, Object(0), GuestFloat(1.0), GuestFloat(2.0), GuestFloat(0.5));
  EXPECT_EQ(entity->aim_pitch, GuestFloat(300.0));
  EXPECT_EQ(entity->pitch_rate, GuestFloat(2.0));  // 2.5 held at the limit, not reset
  entity->requests = 0x0200;
  for (const double expected : {1.0, 0.0, -1.0, -2.0, -2.0}) {
    StepEntityAim(entity, Object(0), GuestFloat(1.0), GuestFloat(2.0), GuestFloat(0.5));
    EXPECT_EQ(entity->pitch_rate, GuestFloat(expected));
  }
  entity->aim_pitch = GuestFloat(-299.0);
  StepEntityAim(entity, Object(0), GuestFloat(1.0), GuestFloat(2.0), GuestFloat(0.5));
  EXPECT_EQ(entity->aim_pitch, GuestFloat(-300.0));
  entity->requests = 0;
  entity->pitch_rate = GuestFloat(0.8);
  StepEntityAim(entity, Object(0), GuestFloat(1.0), GuestFloat(2.0), GuestFloat(0.5));
  EXPECT_EQ(entity->pitch_rate, GuestFloat(0.4));
}

struct Yaw : Aim {
  Yaw() {
    PartAngleUpper = GuestFloat(3.0);
    PartAngleUpperWrap = GuestFloat(6.0);
    PartAngleLower = GuestFloat(-3.0);
    PartAngleLowerWrap = GuestFloat(6.0);
    HeadingOffset = GuestFloat(3.0);
    HeadingOffsetWrap = GuestFloat(6.0);
    YawUpperWrap = GuestFloat(6.0);
    YawLower = GuestFloat(-3.0);
    YawLowerWrap = GuestFloat(6.0);
    Spawn(0)->turn_acceleration = GuestFloat(0.25);
    Spawn(0)->turn_rate_limit = GuestFloat(0.5);
    // A body heading straight along +z: atan2(0, 1) = 0.
    PlantFloats(body->rows[2], {0, 0, 1, 0});
  }
  void Step(double request, double lowest = 0, double highest = 0) {
    StepEntityYaw(entity, body, angle, Spawn(0), GuestFloat(request), GuestFloat(0.5),
                  GuestFloat(lowest), GuestFloat(highest));
  }
  const Ptr<Matrix4> body = New<Matrix4>();
  const Ptr<F32> angle = New<F32>();
};

TEST_F(Yaw, ThePartAngleIsWrappedAndClampedAndTheYawIsTheBodysHeadingPlusIt) {
  *angle = GuestFloat(40.0);  // far out: brought back by as many steps as it takes
  entity->yaw_rate = GuestFloat(0.5);
  Step(0);  // equal limits: no clamp
  EXPECT_EQ(*angle, GuestFloat(40.5 - 7 * 6));
  EXPECT_EQ(entity->yaw, GuestFloat(0 + 3.0 - 1.5));  // heading, offset, part
  EXPECT_EQ(entity->yaw_rate, GuestFloat(0.25));
  *angle = GuestFloat(1.0);
  Step(1, -0.5, 0.75);
  EXPECT_EQ(*angle, GuestFloat(0.75));
  EXPECT_EQ(entity->yaw, GuestFloat(3.75 - 6.0));  // past the offset: one wrap
  EXPECT_EQ(entity->yaw_rate, GuestFloat(0.5));
  Step(-1, -0.5, 0.75);
  EXPECT_EQ(entity->yaw_rate, GuestFloat(0.25));
}

TEST_F(Yaw, AnAngleThatNoStepCanChangeDoesNotHoldTheGameUp) {
  *angle = F32::FromBits(0x7F7FFFFF);  // the largest float: minus 6 it stays the same
  Step(0);
  EXPECT_EQ(F32(*angle).bits, 0x7F7FFFFFu);
}

}  // namespace
}  // namespace lifted
