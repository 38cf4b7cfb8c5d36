// The hunter's set-up and its finaliser.
#include "entity_fixture.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/records/records.h"
#include "lifted/effects/records/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"

namespace lifted {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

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
  EXPECT_THAT(HostFloats(std::get<1>(rotations[0])), ElementsAre(3, 4, 5, 1));
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(2.0));  // a yaw of 0 takes the upward turn
  EXPECT_EQ(Entity(0)->finaliser.Load().pc, 0x184018u);
  EXPECT_THAT(StubCallNames(), ElementsAre("SetObjectState", "InitMissionObject", "GetObjectCenter",
                                           "VectorToRotation", "AttachEntityFlight"));
  Entity(1)->assigned_target = Object(0);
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
  EXPECT_THAT(ends, ElementsAre(FieldsAre(Ptr<void>(&EffectRecords[5])), FieldsAre(nullptr),
                                FieldsAre(nullptr), FieldsAre(nullptr)));
  EXPECT_EQ(e->effects[0], 0);
  EXPECT_EQ(e->effects[1], 0);
  EXPECT_EQ(e->effects[2], 7);
}

}  // namespace
}  // namespace lifted
