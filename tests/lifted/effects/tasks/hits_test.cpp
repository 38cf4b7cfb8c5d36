// Hits of colliding tasks: latched targets, predicted hits and the damage to the object hit.

#include "lifted/effects/tasks/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Stands in for the task's hit routine and an object's event routine.
constexpr auto kHitRoutine = EndTaskOnContact;
// Calls are logged under this routine's own parameter types, so an event call's parent, number and
// part appear as entity, void and vector pointers.
constexpr auto kEventRoutine = ApplyObjectHit;

// Tests start from a colliding task of power 30, owner 0 and side 2, with both hit paths prepared.
// The values are kept apart so that a result shows its path: contact_kind 0x21 against
// segment_hit_kind 0x31, and position (1, 0, 0) against the recorded impact (9, 9, 9).
// ProcessTaskHits decides whether a hit is due; CheckTaskHitTargets and ApplyTaskDamage are also
// called alone.
class Hits : public TaskTest {
 protected:
  Hits() {
    MissionEntities = entities;
    entities[3]->object = entity_object;
    ObjectPools[0] = pool0;
    ObjectPools[1] = pool1;
    ObjectPools[2] = pool2;
    for (i32 i = 0; i < 4; ++i) {
      // Info records 0 to 3 belong to pool 0 and 4 to 7 to pool 1, so Info(4) is that of pool1[0].
      pool0[i]->info = Info(i);
      pool1[i]->info = Info(4 + i);
      // Pool 0 objects get no hit points here; a test that wants to damage one must set them, as 0
      // counts as destroyed.
      pool1[i]->hit_points = 50;
    }
    PlayerRecords[1]->object = machine_object;
    damage->power = 30;
    task->damage_record = damage;
    task->hit_routine = Fn<void(Ptr<TaskRecord>, i32)>(kHitRoutine.pc);
    task->collision_active = 1;
    task->side = 2;
    task->owner = 0;
    task->contact_kind = 0x21;
    task->segment_hit_kind = 0x31;
    PlantFloats(task->position, {1, 0, 0, 1});
    PlantFloats(task->velocity, {0, 0, 1, 0});
    PlantFloats(task->impact_position, {9, 9, 9, 1});
  }

  Ptr<ObjectInfoRecord> Info(i32 i) const {
    return Ptr<ObjectInfoRecord>(infos.address + i * 0x80);
  }

  const Calls<Ptr<TaskRecord>, i32, u32>& StubHitRoutine() { return Stub(kHitRoutine); }

  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<EntityRecord> entities = New<EntityRecord>(4);
  const Ptr<ObjectRecord> entity_object = New<ObjectRecord>();
  const Ptr<ObjectRecord> machine_object = New<ObjectRecord>();
  const Ptr<ObjectRecord> pool0 = New<ObjectRecord>(4), pool1 = New<ObjectRecord>(4);
  const Ptr<ObjectRecord> pool2 = New<ObjectRecord>(4);
  const Ptr<ObjectInfoRecord> infos = NewBytes(8 * 0x80).As<ObjectInfoRecord>();  // 0x80 apart
  const Ptr<HitRecord> damage = New<HitRecord>();
};

// A segment hit alone is not enough: it falls due at lifetime 1, not at 2. Until then the task
// keeps its collision.
TEST_F(Hits, NothingIsDueWithoutAContactOrBeforeThePredictedFrame) {
  const auto& hits = StubHitRoutine();
  task->lifetime = 1;
  EXPECT_EQ(ProcessTaskHits(task), 0);
  task->segment_hit = 1;
  task->lifetime = 2;
  EXPECT_EQ(ProcessTaskHits(task), 0);
  EXPECT_THAT(hits, IsEmpty());
  EXPECT_EQ(task->collision_active, 1);
}

// The top two bits of the reference pick the pool and the low bits the object. Damage takes 50 to
// 20, the object is marked with the task's side, and the impact point stays as predicted.
TEST_F(Hits, APredictedHitDamagesTheRecordedObjectOnTheLastFrame) {
  const auto& hits = StubHitRoutine();
  task->segment_hit = 1;
  task->lifetime = 1;
  task->hit_object_ref = 0x4002;  // pool 1, object 2
  EXPECT_EQ(ProcessTaskHits(task), 1);
  EXPECT_EQ(pool1[2]->hit_points, 20);
  EXPECT_EQ(pool1[2]->attacker_kind, 2);
  EXPECT_THAT(hits, ElementsAre(FieldsAre(task, 0x31, testing::_)));
  EXPECT_EQ(task->collision_active, 0);
  EXPECT_THAT(HostFloats(task->impact_position), ElementsAre(9, 9, 9, 1));
}

// Contact mode 1 uses the latched target, kind 2 being a machine. The victim's object is marked
// with side and owner, bit 0 of the owner's status records the hit, and, unlike a prediction, the
// contact moves the impact to the task's position.
TEST_F(Hits, AMachineContactReachesTheMachinesHitRoutineWithTheDamageRecord) {
  const auto& hits = StubHitRoutine();
  const auto& machine_hits = Stub(ReceiveMachineHit);
  task->contact_mode = 1;
  task->target_kind = 2;
  task->target_index = 1;
  task->side = 2;
  task->owner = 3;
  EXPECT_EQ(ProcessTaskHits(task), 1);
  EXPECT_THAT(machine_hits, ElementsAre(FieldsAre(&PlayerRecords[1], damage, &task->velocity,
                                                  &task->position, task)));
  EXPECT_EQ(machine_object->attacker_kind, 2);
  EXPECT_EQ(machine_object->attacker, 3);
  EXPECT_EQ(PlayerRecords[3]->status & 1, 1);  // the firing machine landed a hit
  EXPECT_THAT(HostFloats(task->impact_position), ElementsAre(1, 0, 0, 1));
  EXPECT_THAT(hits, ElementsAre(FieldsAre(task, 0x21, testing::_)));
  EXPECT_EQ(task->collision_active, 0);
}

TEST_F(Hits, AnEntityContactMarksItsObjectAndCreditsOnlyAnEntityThatTakesHits) {
  const auto& entity_hits = Stub(ApplyObjectHit);
  StubHitRoutine();
  task->contact_mode = 1;
  task->target_kind = 1;
  task->target_index = 3;
  task->side = 2;
  task->owner = 0;
  // Bit 55 withholds the credit from the firing machine, though the object is still marked and
  // ApplyObjectHit still called.
  entities[3]->flag_bits = u64{1} << 55;
  CheckTaskHitTargets(task);
  EXPECT_EQ(PlayerRecords[0]->status, 0);
  EXPECT_EQ(entity_object->attacker_kind, 2);
  entities[3]->flag_bits = 0;
  task->side = -3;
  task->owner = 2;
  CheckTaskHitTargets(task);
  EXPECT_EQ(PlayerRecords[2]->status, 0);  // only side 2 credits
  task->side = 2;
  CheckTaskHitTargets(task);
  EXPECT_EQ(PlayerRecords[2]->status, 1);
  ASSERT_EQ(entity_hits.size(), 3u);
  EXPECT_THAT(entity_hits[1],
              FieldsAre(&entities[3], Ptr<void>(damage), &task->velocity, &task->position, -3, 2));
  EXPECT_EQ(entity_object->attacker_kind, 2);
  EXPECT_EQ(entity_object->attacker, 2);
}

TEST_F(Hits, OtherContactsStopTheTaskWithoutHittingAnything) {
  const auto& hits = StubHitRoutine();
  const auto& entity_hits = Stub(ApplyObjectHit);
  const auto& machine_hits = Stub(ReceiveMachineHit);
  task->contact_mode = 3;
  // A null hit routine is skipped, yet the result is still 1 and the collision still ends.
  task->hit_routine = nullptr;
  EXPECT_EQ(ProcessTaskHits(task), 1);
  EXPECT_EQ(task->collision_active, 0);
  EXPECT_THAT(HostFloats(task->impact_position), ElementsAre(9, 9, 9, 1));
  // A latched target of no kind: only the credit and the impact point.
  task->hit_routine = Fn<void(Ptr<TaskRecord>, i32)>(kHitRoutine.pc);
  task->contact_mode = 1;
  task->target_kind = 0;
  task->owner = 1;
  EXPECT_EQ(ProcessTaskHits(task), 1);
  EXPECT_EQ(PlayerRecords[1]->status, 1);
  EXPECT_THAT(HostFloats(task->impact_position), ElementsAre(1, 0, 0, 1));
  task->target_kind = 3;
  CheckTaskHitTargets(task);
  EXPECT_THAT(entity_hits, IsEmpty());
  EXPECT_THAT(machine_hits, IsEmpty());
  EXPECT_EQ(hits.size(), 1u);
}

TEST_F(Hits, AMachinePastTheArrayIsNeitherHitNorCredited) {
  const auto& machine_hits = Stub(ReceiveMachineHit);
  task->contact_mode = 1;
  task->target_kind = 2;
  task->target_index = 4;
  task->owner = 4;
  // Machine records are 0x3CA0 bytes apart from 0x306F40; index 4 would write just behind the
  // array, so the bytes there are compared before and after.
  const std::vector<u8> after_the_array = HostBytes(Ptr<void>(0x306F40 + 4 * 0x3CA0), 0x20);
  CheckTaskHitTargets(task);
  EXPECT_THAT(machine_hits, IsEmpty());
  EXPECT_EQ(HostBytes(Ptr<void>(0x306F40 + 4 * 0x3CA0), 0x20), after_the_array);
}

// Mode 2 damages the object in hit_object_ref, here pool0[1]. Power 30 against 10 hit points ends
// at 0, not -20.
TEST_F(Hits, AnObjectContactMovesTheImpactAndDamagesTheObject) {
  StubHitRoutine();
  task->contact_mode = 2;
  task->hit_object_ref = 0x0001;
  pool0[1]->hit_points = 10;
  EXPECT_EQ(ProcessTaskHits(task), 1);
  EXPECT_EQ(pool0[1]->hit_points, 0);
  EXPECT_THAT(HostFloats(task->impact_position), ElementsAre(1, 0, 0, 1));
}

TEST_F(Hits, APredictionPassedDuringTheContactWins) {
  const auto& hits = StubHitRoutine();
  // The machine's hit routine moves the task past the predicted impact. Lifetime 5 alone would not
  // make the prediction due, but it is checked again after the contact and takes over: the
  // recorded object loses 30 and the task's hit routine gets 0x31.
  Stub(ReceiveMachineHit, [](Ptr<MachineRecord>, Ptr<HitRecord>, Ptr<Vec4>, Ptr<Vec4>,
                             Ptr<TaskRecord> t) { t->position->x = 20.0f; });
  task->contact_mode = 1;
  task->target_kind = 2;
  task->target_index = 0;
  task->segment_hit = 1;
  task->lifetime = 5;
  task->hit_object_ref = 0x4003;
  EXPECT_EQ(ProcessTaskHits(task), 1);
  EXPECT_EQ(pool1[3]->hit_points, 20);
  EXPECT_THAT(hits, ElementsAre(FieldsAre(task, 0x31, testing::_)));
  EXPECT_THAT(HostFloats(task->impact_position), ElementsAre(9, 9, 9, 1));
}

// Side 1 with owner 5 matches the part's parent, so the task spares its owner's own parts: no
// damage, mark or event. Owner 6 does not match, and 40 falls to 10.
TEST_F(Hits, DamageSparesThePartsOfTheOwnersObjectAndTellsTheParent) {
  const auto& events = Stub(kEventRoutine);
  pool2[5]->event_routine = Fn<i32(Ptr<ObjectRecord>, i32, Ptr<void>)>(kEventRoutine.pc);
  const Ptr<ObjectRecord> part = &pool0[2];
  part->hit_points = 40;
  Info(2)->mount_link = 0x0405;  // parent 5 of pool 2
  task->hit_object_ref = 0x0002;
  task->side = 1;
  task->owner = 5;
  ApplyTaskDamage(task);
  EXPECT_EQ(part->hit_points, 40);
  EXPECT_EQ(part->attacker_kind, 0);
  EXPECT_THAT(events, IsEmpty());

  task->owner = 6;
  ApplyTaskDamage(task);
  EXPECT_EQ(part->hit_points, 10);
  EXPECT_EQ(part->attacker_kind, 1);
  EXPECT_EQ(part->attacker, 6);
  // The event routine's arguments: the parent, 4, the part, the damage record.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(std::get<0>(events[0]), Ptr<EntityRecord>(Ptr<ObjectRecord>(&pool2[5]).address));
  EXPECT_EQ(std::get<1>(events[0]), Ptr<void>(4));
  EXPECT_EQ(std::get<2>(events[0]), Ptr<Vec4>(part.address));
  EXPECT_EQ(std::get<3>(events[0]), Ptr<Vec4>(damage.address));

  // Without a damage record no hit points are lost, but the mark and the parent's event still
  // happen; attacker is cleared first so that 6 must be written anew.
  task->damage_record = nullptr;
  part->attacker = 0;
  ApplyTaskDamage(task);
  EXPECT_EQ(part->hit_points, 10);
  EXPECT_EQ(part->attacker, 6);
  EXPECT_EQ(events.size(), 2u);
}

// Already destroyed objects are not even marked. Reference 0x8005 means pool 2, object 5, and that
// object is left without damage or mark although it has 50 hit points.
TEST_F(Hits, DamageLeavesDestroyedObjectsAndThoseOfOtherPoolsAlone) {
  pool0[0]->hit_points = 0;
  task->hit_object_ref = 0x0000;
  ApplyTaskDamage(task);
  EXPECT_EQ(pool0[0]->attacker_kind, 0);
  pool2[5]->hit_points = 50;
  task->hit_object_ref = 0x8005;
  ApplyTaskDamage(task);
  EXPECT_EQ(pool2[5]->hit_points, 50);
  EXPECT_EQ(pool2[5]->attacker_kind, 0);
  // An event routine that destroys the object leaves it at exactly 0.
  Stub(kEventRoutine, [this](Ptr<EntityRecord>, Ptr<void>, Ptr<Vec4>, Ptr<Vec4>, i32, i32) {
    // The event leaves a negative value, so the limit at 0 must be applied after the call.
    pool1[0]->hit_points = -7;
    return 0;
  });
  pool2[1]->event_routine = Fn<i32(Ptr<ObjectRecord>, i32, Ptr<void>)>(kEventRoutine.pc);
  Info(4)->mount_link = 0x0001;
  task->hit_object_ref = 0x4000;
  ApplyTaskDamage(task);
  EXPECT_EQ(pool1[0]->hit_points, 0);
}

}  // namespace
}  // namespace lifted
