// The hunter's set-up and its finaliser.
#include "entity_fixture.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"

namespace lifted {
namespace {

// Checks how the two hunters are set up, how their effects are ended and how the two-stage hunter
// stops. The hunter's set-up takes player 0's object when no target is assigned, and turns the
// object from its bearing to the target before the flight is attached. The two-stage set-up plays
// an animation first and sets its state last. Both leave the same finaliser address in the record,
// to be called when the entity ends.
TEST_F(EntityFixture, TheHunterDefaultsItsTargetAndTurnsFromItsBearing) {
  Stub(SetObjectState);
  Stub(InitMissionObject);
  Stub(AttachEntityFlight);
  Stub(GetObjectCenter,
       [](Ptr<Vec4> centre, Ptr<ObjectRecord>) { PlantFloats(centre, {4, 5, 6, 1}); });
  double yaw = 0;
  const auto& rotations = Stub(VectorToRotation, [&](Ptr<Vec4> rotation, Ptr<Vec4>) {
    PlantFloats(rotation, {0.1, yaw, 0, 0});
  });
  HunterYawDown = GuestFloat(3.0);
  HunterYawUp = GuestFloat(2.0);
  PlayerRecords[0]->object = Object(2);
  PlantFloats(Object(0)->position, {1, 1, 1, 1});
  SetUpHunterEntity(Entity(0), Object(0));
  EXPECT_EQ(Entity(0)->assigned_target, Object(2));
  // The bearing is taken from the target centre minus the object's own position, (4, 5, 6) - (1,
  // 1, 1), with w left at 1.
  EXPECT_THAT(HostFloats(std::get<1>(rotations[0])), ElementsAre(3, 4, 5, 1));
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(2.0));  // a yaw of 0 takes the upward turn
  EXPECT_EQ(Entity(0)->finaliser.Load().pc, 0x184018u);
  EXPECT_THAT(StubCallNames(), ElementsAre("SetObjectState", "InitMissionObject", "GetObjectCenter",
                                           "VectorToRotation", "AttachEntityFlight"));
  Entity(1)->assigned_target = Object(0);
  // A yaw above 0 has HunterYawDown taken off, 1 - 3 = -2, while the yaw of 0 above had
  // HunterYawUp added, 0 + 2 = 2.
  yaw = 1.0;
  SetUpHunterEntity(Entity(1), Object(1));
  EXPECT_EQ(Entity(1)->assigned_target, Object(0));
  EXPECT_EQ(Object(1)->angles->y, GuestFloat(-2.0));
}

TEST_F(EntityFixture, TheFinaliserEndsOnlyTheFirstTwoEffects) {
  const auto& ends = Stub(InitEffectStateOnce);
  const Ptr<EntityRecord> e = Entity(0);
  e->effects[0] = 5;
  e->effects[1] = -1;
  e->effects[2] = 7;
  EndEntityEffectPair(e);
  EndEntityEffectPair(e);
  // An index of -1 or 0 is passed on as null, not as the address of a record. The first call sets
  // both fields to 0, so repeating it cannot end effect 5 twice.
  EXPECT_THAT(ends, ElementsAre(FieldsAre(Ptr<void>(&EffectRecordsByTag[5])), FieldsAre(nullptr),
                                FieldsAre(nullptr), FieldsAre(nullptr)));
  EXPECT_EQ(e->effects[0], 0);
  EXPECT_EQ(e->effects[1], 0);
  EXPECT_EQ(e->effects[2], 7);
}

TEST_F(EntityFixture, TheTwoStageHunterStartsItsFirstStage) {
  const auto& plays = Stub(PlayAnimation);
  const auto& states = Stub(SetObjectState);
  Stub(AttachEntityFlight);
  SetUpTwoStageHunter(Entity(0), Object(0));
  EXPECT_THAT(plays, ElementsAre(FieldsAre(Object(0), 18, 0, 0)));
  EXPECT_THAT(states, ElementsAre(FieldsAre(Entity(0), EntityState(0x183930))));
  EXPECT_EQ(Entity(0)->attack_routine.Load().pc, 0x184768u);
  EXPECT_EQ(Entity(0)->finaliser.Load().pc, 0x184018u);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("PlayAnimation", "AttachEntityFlight", "SetObjectState"));
}

TEST_F(EntityFixture, TheTwoStageHunterStopsOnTheFirstStepOfItsStateOnly) {
  const auto& plays = Stub(PlayAnimation, [](Ptr<ModelRecord>, i32, i32, i32) { return 9; });
  Stub(DetachEntityFlight);
  // The draw picks the animation: 1 << 14 plays 29 and 0 plays 28.
  i32 draw = 1 << 14;
  const auto& draws = Stub(RandomNext, [&] { return draw; });
  const Ptr<EntityRecord> e = Entity(0);
  Object(0)->parts = NewBytes(12 * 256).As<ModelPart>();
  e->hit_points = 40;
  e->flag_bits = e->flag_bits | kFlagBit54 | kAttackFlag;
  // A timer other than 0, on either side of it, is returned as it is and no callee is reached.
  for (const i16 timer : {5, -1}) {
    e->state_timer = timer;
    EXPECT_EQ(StopTwoStageHunter(e, Object(0)), timer);
  }
  EXPECT_THAT(StubCallNames(), testing::IsEmpty());
  e->state_timer = 0;
  EXPECT_EQ(StopTwoStageHunter(e, Object(0)), 9);
  EXPECT_EQ(Object(0)->parts.Load()[11]->left_out, 1);
  // Bit 54 gives way to bit 58, as in the landing, but the attack flag and the hit points are
  // kept.
  EXPECT_EQ(e->flag_bits & (kFlagBit54 | kFlagBit58 | kAttackFlag), kFlagBit58 | kAttackFlag);
  EXPECT_EQ(e->hit_points, 40);
  draw = 0;
  // The timer is still 0 because the stop does not advance it, so a second call draws and plays
  // again.
  StopTwoStageHunter(e, Object(0));
  EXPECT_THAT(plays, ElementsAre(FieldsAre(Object(0), 29, 30, 0), FieldsAre(Object(0), 28, 30, 0)));
  EXPECT_EQ(draws.size(), 2u);
}

}  // namespace
}  // namespace lifted
