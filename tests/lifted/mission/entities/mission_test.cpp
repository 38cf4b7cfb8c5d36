// Two made-up entities of different kinds through a mission's start, their frames and a hit that
// destroys one of them.
#include "entity_fixture.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/models/routines.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {
namespace {

TEST_F(EntityFixture, ATurretAndAHunterStartTickAndOneIsDestroyedByHits) {
  // What lies outside the entity core answers simply.
  Stub(FillBlocks64, [](Ptr<void> first, u32 count) {
    for (u32 n = 0; n < count * 16; ++n) first.As<u32>()[n] = 0;
  });
  Stub(CollideWithObjectList, [this](Ptr<ObjectRecord> o, Ptr<Vec4>, Ptr<Vec4>, F32, F32) {
    o->ground = Object(2);
    return Ptr<ObjectRecord>(nullptr);
  });
  Stub(SetAnimationAllParts);
  Stub(StepEntityVerticalMotion);
  Stub(AnimateAllParts);
  Stub(SetTargetScoreWeights);
  Stub(ClearWords);
  Stub(GetPartBoundsPoint,
       [](F32, F32, F32, Ptr<Vec4>, Ptr<Vec4>, Ptr<ModelRecord>, Ptr<ShapeEntry>) { return -1; });
  Stub(SwitchObjectState, [](Ptr<EntityRecord> e, EntityState handler) {
    e->state_handler = handler;
    e->state_timer = 0;
    if (handler) handler(e, e->object, 1);
    return 0;
  });
  Stub(SetObjectState, [](Ptr<EntityRecord> e, EntityState handler) {
    if (e->state_handler == handler) return 0;
    e->state_handler = handler;
    e->state_timer = 0;
    return 1;
  });
  const auto& kinds = Stub(InitMissionObject, [](Ptr<EntityRecord> e, Ptr<ObjectRecord>) {
    e->attack_routine = EntityRoutine(0x18D0D8);
  });
  Stub(GetObjectCenter,
       [](Ptr<Vec4> centre, Ptr<ObjectRecord> o) { MoveQuad(centre, o->position); });
  Stub(VectorToRotation);
  Stub(AttachEntityFlight, [](Ptr<EntityRecord> e, Ptr<ObjectRecord>) {
    e->drive_routine = EntityRoutine(0x184CF8);
    return 0x184CF8u;
  });
  Stub(RandomNext, [] { return 0; });
  Stub(FindBestObjectByScore);
  Stub(DispatchObjectKind);
  Stub(ResolveTargetRef, [this](i32, i32 index) { return Object(index); });
  Stub(StepEntityYaw);
  Stub(StepEntityAim);
  Stub(FireEntityWeapon);
  Stub(PredictIntercept);
  Stub(RollEntryChance);
  Stub(CheckLineOfSight);
  StubPending();  // the angles of the turret's tracking come to 0
  const EntityRoutine hunter_frame(0x184090);
  const auto& hunter_frames = Stub(hunter_frame);
  const auto& destroys = Stub(DestroyMissionEntity, [](Ptr<EntityRecord> e, i32 mode) {
    e->life_flags = e->life_flags | EntityRecord::kDying;
    e->destruction_countdown = static_cast<u16>(mode);
    return 0;
  });

  // Type 1 starts as a turret, type 2 as a hunter.
  EntityTypeStateTable[1]->start = EntityState(0x181AC8);
  EntityTypeStateTable[2]->start = EntityState(0x183F40);
  PlayerRecords[0]->object = Object(2);
  Object(2)->unk8E = 2;
  Spawn(0)->sides = 1;  // the turret's side
  for (i32 i = 0; i < 2; ++i) {
    Spawn(i)->entity_type = static_cast<u16>(i + 1);
    Spawn(i)->most_hit_points = 100;
    Spawn(i)->destruction_mode = 12;
    Object(i)->info = NewBytes(0x80).As<ObjectInfoRecord>();
    PlantFloats(Object(i)->info.Load()->position, {10.0 * i, 0, 0, 1});
    Object(i)->parts = NewBytes(4 * 256).As<ModelPart>();
  }
  EntityEffectSlots = NewBytes(kRows * 0x780).As<EntityEffectSlot[24]>();
  SetUpMissionEntities(2, entities, objects);

  const Ptr<EntityRecord> turret = Entity(0);
  const Ptr<EntityRecord> hunter = Entity(1);
  EXPECT_EQ(turret->state_handler.Load().pc, 0x181B08u);
  EXPECT_EQ(turret->attack_routine.Load().pc, 0x181F00u);
  EXPECT_EQ(hunter->state_handler.Load().pc, 0x184090u);
  EXPECT_EQ(hunter->finaliser.Load().pc, 0x184018u);
  EXPECT_EQ(hunter->drive_routine.Load().pc, 0x184CF8u);
  EXPECT_EQ(hunter->assigned_target, Object(2));
  EXPECT_EQ(kinds.size(), 1u);  // only the hunter asks for its kind's attack routine
  EXPECT_EQ(turret->hit_points, 100);

  // A frame of the mission's entity pass: each entity's controller runs, and then the frame
  // callback of the one that has one.
  mission->entity_count = 2;
  const Fn<void(Ptr<ObjectRecord>)> callback(0x1BC2A0);
  const auto& callbacks = Stub(callback);
  hunter->frame_callback = callback;
  Stub(TickSharedFireCooldown);
  StepMissionEntities();
  RunEntityCallbacks();
  EXPECT_EQ(turret->state_timer, 1);
  EXPECT_THAT(hunter_frames, ElementsAre(FieldsAre(hunter, Object(1))));
  EXPECT_THAT(callbacks, ElementsAre(FieldsAre(Object(1))));
  EXPECT_EQ(EntityCallbackCount, 2);

  // Two hits: the first only takes hit points, the second destroys.
  const Ptr<DamageRecord> damage = New<DamageRecord>();
  damage->amount = 60;
  damage->flags = DamageRecord::kStuns | DamageRecord::kFlinches;
  ApplyObjectHit(turret, damage, nullptr, NewVector(0, 0, 0), 1, 2);
  EXPECT_EQ(turret->hit_points, 40);
  EXPECT_EQ(turret->largest_damage, 60);
  EXPECT_EQ(turret->stun_timer, 315);  // its reaction: stunned and flinching
  EXPECT_EQ(turret->flinch, 100);
  EXPECT_TRUE(destroys.empty());
  ApplyObjectHit(turret, damage, nullptr, NewVector(0, 0, 0), 1, 2);
  EXPECT_EQ(turret->hit_points, 0);
  EXPECT_THAT(destroys, ElementsAre(FieldsAre(turret, 12)));
  // The dying turret is carried to its removal by its ticks.
  for (i32 n = 0; n <= 12; ++n) TickMissionEntity(turret);
  EXPECT_EQ(turret->life_flags & EntityRecord::kDead, EntityRecord::kDead);
  EXPECT_EQ(RemovedEntityCount, 1);
  EXPECT_EQ(hunter->life_flags, 0);
  // The attacker of the hits, of another side, became the turret's target.
  EXPECT_EQ(turret->chosen_target, Object(2));
}

}  // namespace
}  // namespace lifted
