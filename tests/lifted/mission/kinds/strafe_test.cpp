// The strafing kind's set-up and step.
#include "kinds_fixture.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using testing::_;

// Drives the set-up and per-step routines of two kinds of entity, one that strafes and one that
// turns in place, by writing request bits and reading back the fields and recorded calls. Aiming,
// firing, animation and movement are stubbed, so turning, vertical speed, flags and weapon choice
// are what the real code computes here. Fields persist between steps, and the yaw moves by the
// rate left from the step before, so expected values depend on the whole sequence of steps in a
// test.
struct Strafe : KindsFixture {
  Strafe() {
    Stub(VectorCopy);
    aims = &Stub(StepEntityAim);
    animations = &Stub(PlayMoveModeAnimation);
    shots = &Stub(FireEntityWeapon);
    pushes = &Stub(AccelerateEntity);
    Stub(MoveObjectWithCollision);
    steps = &Stub(StepMissionEntity);
    // The first three values are handed on to the aim step. The next four wrap the yaw: above 180
    // it loses 360, below -180 it gains 360.
    PlantFloats(&StrafePitchStep, {0.1, 0.2, 0.3, 180, 360, -180, 360, 90, 360});
    const Ptr<SpawnParameters> spawn = Spawn(0);
    // These land in consecutive fields from the turn acceleration on: 2 and its limit 5, the speed
    // pairs 1 and 6, then 3 and 9, and later the vertical speed limit of 4.
    PlantFloats(&spawn->turn_acceleration, {2, 5, 1, 6, 3, 9, 0.5, 4, 0.5});
  }
  void Step(u16 requests) {
    entity->requests = requests;
    StepEntityStrafe(entity, Object(0));
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, F32, F32, F32>* aims = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, i32, i32, F32>* animations = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<ObjectRecord>, Ptr<Vec4>, i32>* shots =
      nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, i32, i32, F32, F32, F32>* pushes = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>>* steps = nullptr;
};

TEST_F(Strafe, ItIsSetUpWithItsStepAndTheEngageState) {
  Stub(InitMissionObject);
  const auto& states = Stub(SetObjectState);
  const auto& attached = Stub(SpawnObjectAttachedEffects);
  Spawn(1)->attached_effect = 6;
  // The set-up stores the step and the finaliser as routine addresses for later use, so they are
  // compared by address, not by a recorded call.
  InitStrafeEntity(Entity(1), Object(1));
  EXPECT_EQ(Entity(1)->drive_routine.Load().pc, 0x188450u);
  EXPECT_EQ(Entity(1)->finaliser.Load().pc, 0x1819A0u);
  EXPECT_THAT(attached, ElementsAre(FieldsAre(Entity(1), Object(1), 6)));
  EXPECT_EQ(std::get<1>(states[0]).pc, 0x18CA28u);
}

TEST_F(Strafe, AStepMovesAimsFiresAndEndsWithTheCoresStep) {
  // Bit 32 is set beforehand, and the step must leave both 32 and 33 set. The direction byte lies
  // in the same 64 bits, so direction 1 also appears as bit 48.
  entity->more_flag_bits = u64{1} << 32;
  entity->locked_target = Object(2);
  Step(0x8410);
  EXPECT_EQ(entity->more_flag_bits, (u64{3} << 32) | (u64{1} << 48));  // and the direction 1
  EXPECT_EQ(entity->move_direction, 1);
  EXPECT_THAT(*aims, ElementsAre(FieldsAre(entity, Object(0), GuestFloat(0.1), GuestFloat(0.2),
                                           GuestFloat(0.3))));
  EXPECT_THAT(*shots, ElementsAre(FieldsAre(entity, Object(0), Object(2),
                                            Ptr<Vec4>(entity->target_displacement), 0x8000)));
  EXPECT_THAT(*pushes, ElementsAre(FieldsAre(entity, Object(0), 1, 0, GuestFloat(3.0),
                                             GuestFloat(9.0), GuestFloat(0.5))));
  EXPECT_THAT(*steps, ElementsAre(FieldsAre(entity, Object(0))));
  Step(0x0004);  // the first speed pair, and no direction
  // Direction 8 stands for no direction, and the push is still made with it.
  EXPECT_THAT(pushes->back(), FieldsAre(_, _, 8, 0, GuestFloat(1.0), GuestFloat(6.0), _));
}

TEST_F(Strafe, TurningStandingTurnsOnTheSpotAndTheRateBuildsAndDies) {
  Object(0)->angles->y = GuestFloat(170.0);
  Step(0x00A0);  // both turns: -1
  EXPECT_EQ(entity->action_mode, 6);
  EXPECT_THAT(animations->back(), FieldsAre(entity, Object(0), 0, 0, GuestFloat(-1.0)));
  EXPECT_EQ(entity->yaw_rate, GuestFloat(-2.0));
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(170.0));  // the rate acts from the next step
  Step(0x0080);
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(168.0));
  // The yaw used the old rate of -2, giving 168, and only then did the rate grow to -4. One more
  // step would make -6, which is held at -5.
  EXPECT_EQ(entity->yaw_rate, GuestFloat(-4.0));
  Step(0x0080);
  EXPECT_EQ(entity->yaw_rate, GuestFloat(-5.0));  // at the limit
  Step(0x0090);                                   // turning while moving leaves the spot
  EXPECT_EQ(entity->action_mode, 0);
  Step(0);
  // Without a turn request the rate keeps three quarters of itself: -5 becomes -3.75. The yaw has
  // meanwhile gone 168, 164, 159, 154.
  EXPECT_EQ(entity->yaw_rate, GuestFloat(-3.75));
  // A rate beyond the limit still turns the yaw in full, 154 to 174. Only afterwards is 20 + 2 cut
  // to 5, which the following step then applies.
  entity->yaw_rate = GuestFloat(20.0);
  Step(0x0020);
  EXPECT_EQ(entity->action_mode, 6);
  Step(0);  // no more turning: back to 0
  EXPECT_EQ(entity->action_mode, 0);
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(179.0));  // 154, + 20, + 5
  EXPECT_EQ(entity->yaw_rate, GuestFloat(3.75));
}

TEST_F(Strafe, TheVerticalSpeedIsDampedPushedAndLimited) {
  entity->velocity->y = GuestFloat(2.0);
  Step(0x4000);  // up: 2 x 0.5 - 1 x 0.5
  EXPECT_EQ(entity->velocity->y, GuestFloat(0.5));
  Step(0x6000);  // both: up wins
  EXPECT_EQ(entity->velocity->y, GuestFloat(-0.25));
  // Damping comes first, then the push, then the limit: -10 x 0.5 - 0.5 = -5.5 is held at -4, and
  // below, 9 x 0.5 + 0.5 = 5 is held at 4.
  entity->velocity->y = GuestFloat(-10.0);
  Step(0x4000);
  EXPECT_EQ(entity->velocity->y, GuestFloat(-4.0));
  entity->velocity->y = GuestFloat(9.0);
  Step(0x2000);
  EXPECT_EQ(entity->velocity->y, GuestFloat(4.0));
  // With no vertical request only the damping acts, 4 x 0.5.
  Step(0);
  EXPECT_EQ(entity->velocity->y, GuestFloat(2.0));
}

TEST_F(Strafe, ANewChangeRequestSwitchesTheWeaponOnce) {
  entity->weapon = 3;
  Step(0x1000);
  EXPECT_EQ(entity->weapon, 0);
  // The bit was already set in the previous requests, so it is no new press and the weapon stays.
  // The first step moved it from 3 round to 0.
  entity->previous_requests = 0x1000;
  Step(0x1000);
  EXPECT_EQ(entity->weapon, 0);
}

// The in-place kind has no push or animation to record. What it reports instead is a change of
// motion, captured in `changes`, and its spawn record needs just the turn acceleration and limit.
struct Stationary : KindsFixture {
  Stationary() {
    Stub(StepEntityAim);
    shots = &Stub(FireEntityWeapon);
    changes = &Stub(StartMotionOnChange);
    steps = &Stub(StepMissionEntity);
    PlantFloats(&StationaryPitchStep, {0.1, 0.2, 0.3, 180, 360, -180, 360, 90, 360});
    Spawn(0)->turn_acceleration = GuestFloat(2.0);
    Spawn(0)->turn_rate_limit = GuestFloat(5.0);
    entity->move_direction = 8;
  }
  void Update(u16 requests) {
    entity->requests = requests;
    UpdateStationaryWalkingMachine(entity, Object(0));
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<ObjectRecord>, Ptr<Vec4>, i32>* shots =
      nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, i32, i32, F32>* changes = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>>* steps = nullptr;
};

TEST_F(Stationary, ItTurnsOnTheSpotFiresAndStartsTheMotionOfAChange) {
  Update(0x80A0);
  EXPECT_EQ(entity->action_mode, 6);
  EXPECT_EQ(entity->move_direction, 8);
  // The motion routine receives the state and direction from before the update, 0 and 8, although
  // the entity is in state 6 by now.
  EXPECT_THAT(*changes, ElementsAre(FieldsAre(entity, Object(0), 0, 8, GuestFloat(-1.0))));
  EXPECT_EQ(std::get<4>((*shots)[0]), 0x8000);
  EXPECT_EQ(entity->yaw_rate, GuestFloat(-2.0));
  EXPECT_EQ(entity->more_flag_bits & (u64{3} << 32), u64{1} << 32);
  Update(0x0030);  // a direction: back to 0, turning with it
  EXPECT_EQ(entity->action_mode, 0);
  EXPECT_EQ(entity->move_direction, 0);
  // The -2 is the rate left by the first update. The opposite turn requested now affects the rate
  // alone.
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(-2.0));
  EXPECT_THAT(changes->back(), FieldsAre(_, _, 6, 8, GuestFloat(1.0)));
  EXPECT_EQ(entity->more_flag_bits & (u64{3} << 32), u64{3} << 32);
  Update(0x0030);  // turning with a direction stays in 0
  EXPECT_EQ(entity->action_mode, 0);
  EXPECT_THAT(*steps, ElementsAre(FieldsAre(entity, Object(0)), _, _));
}

TEST_F(Stationary, OtherStatesOnlyTurnByTheRateLeft) {
  // These states ignore both the fire and the turn request: the rate merely decays from 4 to 3,
  // the turn passed on is 0 and the direction stays 3.
  for (const i8 state : {1, 2, 5, 7, 27, -1}) {
    entity->action_mode = state;
    entity->yaw_rate = GuestFloat(4.0);
    entity->move_direction = 3;
    Update(0x8020);
    EXPECT_EQ(entity->action_mode, state);
    EXPECT_EQ(entity->move_direction, 3);
    EXPECT_EQ(entity->yaw_rate, GuestFloat(3.0));
    EXPECT_EQ(std::get<4>(changes->back()), GuestFloat(0.0));
  }
  EXPECT_TRUE(shots->empty());
  // The third and fourth states take requests but never turn on the spot.
  entity->action_mode = 3;
  entity->move_direction = 8;
  Update(0x0080);
  EXPECT_EQ(entity->action_mode, 3);
  // The firing routine is called although 0x0080 holds no fire bit, so in this state the call
  // itself does not depend on one.
  EXPECT_EQ(shots->size(), 1u);
}

}  // namespace
}  // namespace lifted
