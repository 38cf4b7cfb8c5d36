// The contact routines, the segment cast of launched tasks, and the small motion helpers.

#include "lifted/collision/queries/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/collision.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Tests how launched tasks deal with what they touch, how they search ahead along a segment, and
// how a few helpers set their motion. Contacts arrive as a kind and a reference; the kind decides
// whether the reference is an entity index, a machine index or a task address, and which routine
// receives the hit. The segment cast backs its start off, sweeps, and reads the outcome from a
// shared work area as well as from the return value. Stubs stand in for the receivers, so routing
// and arguments can be checked alone.
class Contacts : public TaskTest {
 protected:
  Contacts() {
    MissionEntities = entities;
    entities[1]->object = entity_object;
    PlayerRecords[2]->object = machine_object;
    // The two centres differ from the task's position only in x, so each direction shows which
    // object was measured.
    Stub(GetObjectCenter, [this](Ptr<Vec4> centre, Ptr<ObjectRecord> object) {
      PlantFloats(centre, {object == entity_object ? 10.0 : 4.0, 2, 3, 1});
    });
    task->side = 2;
    task->owner = 1;
    // The address is only handed on to stubbed receivers and is never read, so it needs no record
    // behind it.
    task->damage_record = Ptr<void>(0x700);
    PlantFloats(task->position, {1, 2, 3, 1});
  }

  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<EntityRecord> entities = New<EntityRecord>(2);
  const Ptr<ObjectRecord> entity_object = New<ObjectRecord>();
  const Ptr<ObjectRecord> machine_object = New<ObjectRecord>();
};

TEST_F(Contacts, AContactHitAimsFromTheTaskToTheCentreOfWhatItTouched) {
  std::vector<std::vector<float>> directions;
  const auto& entity_hits =
      Stub(ApplyObjectHit, [&](Ptr<EntityRecord>, Ptr<DamageRecord>, Ptr<Vec4> d, Ptr<Vec4>, i32,
                               i32) { directions.push_back(HostFloats(d)); });
  const auto& machine_hits =
      Stub(ReceiveMachineHit, [&](Ptr<MachineRecord>, Ptr<HitRecord>, Ptr<Vec4> d, Ptr<Vec4>,
                                  Ptr<TaskRecord>) { directions.push_back(HostFloats(d)); });
  EXPECT_EQ(TaskContactHit(task, 1, 1), 0);  // an entity's hit leaves no result
  ASSERT_EQ(entity_hits.size(), 1u);
  EXPECT_EQ(std::get<0>(entity_hits[0]), &entities[1]);
  EXPECT_EQ(std::get<1>(entity_hits[0]), Ptr<DamageRecord>(0x700));
  EXPECT_EQ(std::get<3>(entity_hits[0]), &task->position);
  EXPECT_EQ(std::get<4>(entity_hits[0]), 2);
  EXPECT_EQ(std::get<5>(entity_hits[0]), 1);
  // The attacker is noted on the touched object itself, taken from the task's side and owner.
  EXPECT_EQ(entity_object->attacker_kind, 2);
  EXPECT_EQ(entity_object->attacker, 1);
  TaskContactHit(task, 2, 2);
  EXPECT_THAT(machine_hits, ElementsAre(FieldsAre(&PlayerRecords[2], Ptr<HitRecord>(0x700),
                                                  testing::_, &task->position, task)));
  EXPECT_EQ(machine_object->attacker, 1);
  // The direction is the centre minus the task's position and keeps its length: 10 − 1 = 9 for the
  // entity, 4 − 1 = 3 for the machine.
  EXPECT_THAT(directions, ElementsAre(ElementsAre(9, 0, 0, 1), ElementsAre(3, 0, 0, 1)));
  EXPECT_EQ(PlayerRecords[1]->status, 0);  // no credit for the firing machine
  EXPECT_EQ(task->collision_active, 0);
}

TEST_F(Contacts, AContactHitEndsOnlyTouchedTasksOfType19) {
  const auto& kills = Stub(DetonateDriftingMine, [](Ptr<TaskRecord>) { return 0x66; });
  const Ptr<TaskRecord> other = &TaskPool[1];
  // The neighbours on both sides of 19 show that the type must match exactly; otherwise the call
  // returns 19 and ends nothing.
  for (const u8 type : {u8(18), u8(20)}) {
    other->type = type;
    EXPECT_EQ(TaskContactHit(task, 3, other.address), 19);
  }
  other->type = 19;
  // For a matching type the result is whatever the ending routine returned.
  EXPECT_EQ(TaskContactHit(task, 3, other.address), 0x66);
  EXPECT_THAT(kills, ElementsAre(FieldsAre(other)));
  // Kinds outside 1 to 3 reach no receiver: 0 and -1 return 1, while 4 returns 3.
  EXPECT_EQ(TaskContactHit(task, 0, 0), 1);
  EXPECT_EQ(TaskContactHit(task, -1, 0), 1);
  EXPECT_EQ(TaskContactHit(task, 4, 0), 3);
}

TEST_F(Contacts, AContactWithAMachinePastTheArrayHitsNothing) {
  const auto& machine_hits = Stub(ReceiveMachineHit);
  TaskContactHit(task, 2, 4);
  // Taken as signed this index is negative, so a test against the upper limit alone would let it
  // through.
  TaskContactHit(task, 2, 0x80000000u);
  EXPECT_THAT(machine_hits, IsEmpty());
}

TEST_F(Contacts, ArmingInstallsTheRoutineEvenOnAnEndingTask) {
  EnableTaskContactHit(task);
  EXPECT_EQ(task->contact_routine.Load().pc, TaskContactHit.pc);
  EXPECT_EQ(task->collision_mode, 5);
  EXPECT_EQ(task->collision_active, 1);
  const Ptr<TaskRecord> ending = &TaskPool[1];
  ending->flags = TaskRecord::kKillRequested;
  EnableTaskContactHit(ending);
  EXPECT_EQ(ending->contact_routine.Load().pc, TaskContactHit.pc);
  // On an ending task only the routine is stored; the collision mode stays 0, so the task is not
  // armed.
  EXPECT_EQ(ending->collision_mode, 0);
}

// The flags are looked at in order: a requested kill returns 1 even when the task is also dying,
// and dying alone returns 2. Neither calls the ending routine again.
TEST_F(Contacts, ATaskEndsOnItsFirstForeignContact) {
  const auto& kills = Stub(DetonateDriftingMine, [](Ptr<TaskRecord>) { return 7; });
  // Kind 2 with index 1 equals the task's side and owner, so the contact is ignored.
  EXPECT_EQ(EndTaskOnContact(task, 2, 1), 1);  // its own machine
  EXPECT_THAT(kills, IsEmpty());
  EXPECT_EQ(EndTaskOnContact(task, 2, 0), 7);
  EXPECT_THAT(kills, ElementsAre(FieldsAre(task)));
  task->flags = TaskRecord::kKillRequested | TaskRecord::kDying;
  EXPECT_EQ(EndTaskOnContact(task, 2, 0), 1);
  task->flags = TaskRecord::kDying;
  EXPECT_EQ(EndTaskOnContact(task, 2, 0), 2);
  EXPECT_EQ(kills.size(), 1u);
}

// Sets up a cast along x from x = 10, with a recognisable old object reference so that a test can
// tell whether it was replaced.
class Segment : public TaskTest {
 protected:
  Segment() {
    PlantFloats(task->position, {10, 0, 0, 1});
    PlantFloats(task->direction, {1, 0, 0, 1});
    *distance = 0.0f;
    task->hit_object_ref = 0x1234;
  }

  // A sweep that leaves its results in the work area as the collision queries do.
  void StubSweep(bool hit, double at) {
    Stub(SweepSegmentSkippingMountedObjects,
         [this, hit, at](Ptr<Vec4> start, Ptr<Vec4> d, Ptr<Vec4> end, F32 length) {
           starts.push_back(HostFloats(start));
           // A hit puts the end point at the hit distance, and a miss at the full length.
           const double reach = hit ? at : HostFloat(length);
           PlantFloats(end, {HostFloat(start->x) + reach * HostFloat(d->x), 0, 0, 1});
           SweepWork()->hit = hit ? 0x101 : 0x100;  // only the low byte counts
           SweepWork()->distance = GuestFloat(at);
           // The code is filled in on a miss as well, so copying it without looking at the hit
           // byte would show.
           SweepWork()->hit_code = 0x4007;
           return hit ? 0x1FF : 0;
         });
  }

  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<F32> distance = New<F32>();
  std::vector<std::vector<float>> starts;
};

TEST_F(Segment, AHitRecordsTheDistanceTheObjectAndArmsTheTask) {
  StubSweep(true, 6);
  EXPECT_EQ(CastTaskSegment(task, distance, GuestFloat(50), GuestFloat(2)), 1);
  // The back-off of 2 moves the start from 10 to 8 against the direction.
  EXPECT_THAT(starts, ElementsAre(ElementsAre(8, 0, 0, 1)));
  EXPECT_EQ(*distance, GuestFloat(6));
  EXPECT_EQ(task->segment_hit, 1);
  // The kind is the low byte of the sweep's result, 0x1FF.
  EXPECT_EQ(task->segment_hit_kind, 0xFF);
  EXPECT_EQ(task->collision_active, 1);
  EXPECT_EQ(task->hit_object_ref, 0x4007);
  // The impact point is measured from the moved start: 8 + 6 = 14.
  EXPECT_THAT(HostFloats(task->impact_position), ElementsAre(14, 0, 0, 1));
  // The hit code and the distance are also left in guest registers v1 and f0, so both are part of
  // what the call leaves behind.
  EXPECT_EQ(context.gpr[reg::v1], 0x4007u);
  EXPECT_EQ(context.fpr[0], GuestFloat(6).bits);
}

TEST_F(Segment, AMissLeavesTheDistanceTheObjectAndTheArmingAlone) {
  StubSweep(false, 0);
  // Values from an earlier hit are planted here, because a miss has to clear them.
  task->segment_hit = 1;
  task->segment_hit_kind = 3;
  EXPECT_EQ(CastTaskSegment(task, distance, GuestFloat(50), GuestFloat(0)), 0);
  EXPECT_THAT(starts, ElementsAre(ElementsAre(10, 0, 0, 1)));
  EXPECT_EQ(*distance, GuestFloat(0));
  EXPECT_EQ(task->segment_hit, 0);
  EXPECT_EQ(task->segment_hit_kind, 0);
  EXPECT_EQ(task->collision_active, 0);
  EXPECT_EQ(task->hit_object_ref, 0x1234);
  // The end of the sweep is stored even on a miss: 10 + 50 = 60.
  EXPECT_THAT(HostFloats(task->impact_position), ElementsAre(60, 0, 0, 1));
}

// The start is a VU0 multiply by the negated back-off, then a VU0 addition, each rounding toward
// zero in single precision and taking a pattern that is no number for the largest float.
TEST_F(Segment, TheStartIsAVectorUnitMultiplyThenAddition) {
  // Bits are compared because the results differ from plainly rounded ones only in the last place.
  std::vector<u32> start_bits;
  Stub(SweepSegmentSkippingMountedObjects, [&](Ptr<Vec4> start, Ptr<Vec4>, Ptr<Vec4>, F32) {
    start_bits = FloatBits(start);
    SweepWork()->hit = 0;
    return 0;
  });
  // Taking 2^-20 from 2^40 is far below one step of the float, yet rounding toward zero lands one
  // step lower, at 0x537FFFFF. Rounding to nearest would give 2^40 back.
  PlantFloats(task->position, {0x1p40, 0, 3, 1});
  task->position->y = F32::FromBits(0x7FC00000);
  PlantFloats(task->direction, {0x1p-20, 1, 1, 5});
  EXPECT_EQ(CastTaskSegment(task, distance, GuestFloat(50), GuestFloat(1)), 0);
  // The y pattern counts as the largest float and drops one step, z is 3 − 1 = 2, and w is the
  // direction's 5 rather than the position's 1.
  EXPECT_THAT(start_bits, ElementsAre(0x537FFFFFu, 0x7F7FFFFEu, 0x40000000u, 0x40A00000u));
}

using MotionSetters = TaskTest;

// The guest rounds toward zero.
auto Near(std::vector<float> expected) {
  return testing::Pointwise(testing::FloatNear(1e-6f), expected);
}

TEST_F(MotionSetters, TheImpactEffectComesFromTheSelectorsId) {
  const Ptr<TaskRecord> task = &TaskPool[0];
  *Ptr<i16>(0x44F380) = 41;
  *Ptr<i16>(0x44F384) = 42;
  task->side = 2;
  task->owner = 0xFF;  // read as a signed byte
  const auto& effects = Stub(SpawnEffect);
  // Selectors of 0 and below take the first id, and those above 0 take the second; 5 does not
  // index further into the table.
  for (const i32 selector : {0, -1, 1, 5}) SpawnTaskEffect(task, selector);
  ASSERT_EQ(effects.size(), 4u);
  const std::vector<i32> ids = {std::get<0>(effects[0]), std::get<0>(effects[1]),
                                std::get<0>(effects[2]), std::get<0>(effects[3])};
  EXPECT_THAT(ids, ElementsAre(41, 41, 42, 42));
  EXPECT_THAT(effects[0], FieldsAre(41, 2, -1, nullptr, &task->impact_position, &task->rotation,
                                    nullptr, nullptr, 0));
}

TEST_F(MotionSetters, AccelerationTurnsWithTheVelocityAndStopsAtZero) {
  const Ptr<TaskRecord> task = &TaskPool[0];
  PlantFloats(task->velocity, {0, 3, 4, 1});
  task->speed = 5.0f;
  task->acceleration = 1.0f;
  ApplyTaskAcceleration(task);
  EXPECT_EQ(task->speed, GuestFloat(6));
  // The direction comes from the velocity, (0, 3, 4) / 5, and the new speed 5 + 1 = 6 then scales
  // it to (0, 3.6, 4.8).
  EXPECT_THAT(HostFloats(task->direction), Near({0, 0.6f, 0.8f, 1}));
  EXPECT_THAT(HostFloats(task->velocity), Near({0, 3.6f, 4.8f, 1}));
  // The sum 6 − 10 = -4 is held at 0, so braking never turns the task around.
  task->acceleration = -10.0f;
  ApplyTaskAcceleration(task);
  EXPECT_EQ(task->speed, GuestFloat(0));
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, 0, 0, 1));
  // The direction keeps its last heading although the velocity is now zero.
  EXPECT_THAT(HostFloats(task->direction), Near({0, 0.6f, 0.8f, 1}));

  SetTaskSpinRate(task, GuestFloat(0.1), GuestFloat(0.2), GuestFloat(0.3));
  EXPECT_THAT(HostFloats(task->spin_rate, 3), ElementsAre(0.1f, 0.2f, 0.3f));
}

}  // namespace
}  // namespace lifted
