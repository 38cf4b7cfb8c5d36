// The slot gunner: its slot, its approach and attack, its shots and its end.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The gunner holds a slot around its target, turns to face it, and once settled fires on a period.
// The target sits at height 10, which the expected positions build on.
class SlotGunner : public GameTest {
 protected:
  SlotGunner() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->spawn_params = params;
    task->spawn_target = source;
    params->lifetime = 100;
    params->approach = 0.5f;
    params->arm_frame = 1;
    // The source record holds the target as a plain address word; the set-up turns it back into a
    // pointer.
    source->target = target.address;
    source->fire_effect = 0x44;
    source->end_effect = 0x55;
    PlantFloats(target->position, {0, 10, 0, 1});
    // The z of each direction is the slot number plus one, so the aim point reveals which slot was
    // used.
    for (i32 i = 0; i < 6; ++i) PlantFloats(&SlotDirections[i], {0, 0, 1.0 + i, 0});
    SlotArrivalSpeed = 1.0f;
    // The angle routines of the fire control take their turn from the disc; plain ones here.
    Stub(WrapAngleFcs, [](F32 a, F32 b) { return a - b; });
    Stub(TurnAngleToward, [](F32 a, F32, F32 step) { return a + step; });
    // Adding 10 instead of half a turn leaves a mark that is easy to recognise in the expected
    // yaw.
    Stub(OppositeAngle, [](F32 a) { return a + 10.0f; });
    Stub(VectorToRotation, [](Ptr<Vec4> r, Ptr<Vec4> d) {
      PlantFloats(r, {HostFloat(d->y), HostFloat(d->x), 0, 0});
    });
    Stub(RandomNext, [this] { return draws.at(drawn++); });
    Stub(SpawnEffect,
         [this](i32 id, i32, i32, Ptr<void>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, i32) {
           effects.push_back(id);
           return Ptr<void>(nullptr);
         });
  }
  // Divided by 16384 this draw gives 6, the top of the range, so the period is 10 + 6 = 16.
  std::vector<i32> draws = {6 << 14};
  size_t drawn = 0;
  std::vector<i32> effects;
  const Ptr<TaskRecord> task = &TaskPool[0], other = &TaskPool[1];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<SlotGunnerParams> params = New<SlotGunnerParams>();
  const Ptr<ShotEffects> source = New<ShotEffects>();
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  const Ptr<SlotGunnerWords> words = task.As<SlotGunnerWords>();
};

// The slot is the variant's remainder by six, 7 giving 1. The goal's yaw of 10 is the opposite of
// the slot's own yaw of 0, so the gunner faces back at its target. The launch velocity covers the
// approach share of the way: half of 7.5 and half of 90.
TEST_F(SlotGunner, ItTakesItsSlotFromTheSpawnVariantAndDrawsItsFirePeriod) {
  SpawnVariant = 7;
  InitSlotGunnerTask(task);
  EXPECT_EQ(words->slot, 1);
  EXPECT_EQ(words->fire_period, 16);  // the highest of 10 to 16
  EXPECT_EQ(drawn, 1u);
  EXPECT_EQ(words->target, target);
  EXPECT_EQ(task->lifetime, 100);
  EXPECT_EQ(task->collision_active, 1);
  // 45 along slot 1's (0, 0, 2) from the target, 2.5 lower.
  EXPECT_THAT(HostFloats(&words->aim_point), ElementsAre(0, 7.5, 90, 1));
  EXPECT_THAT(HostFloats(&words->goal, 2), ElementsAre(0, 10));
  EXPECT_THAT(HostFloats(task->velocity, 3), ElementsAre(0, 3.75, 45));
  EXPECT_EQ(words->state, 0);
}

// The language's remainder of −1 by 6 is −1, which would index before the direction table, so the
// slot has to be brought up to 5.
TEST_F(SlotGunner, ANegativeSpawnVariantStillNamesOneOfTheSixSlots) {
  SpawnVariant = -1;
  InitSlotGunnerTask(task);
  EXPECT_EQ(words->slot, 5);
}

TEST_F(SlotGunner, ItArmsOnItsFrameAndAttacksOnceAlignedAndSlowEnough) {
  InitSlotGunnerTask(task);
  // Limits this wide count both angles as aligned from the start, which leaves the speed as the
  // one condition holding back the attack.
  SlotPitchLimits->ahead = 100.0f;
  SlotPitchLimits->behind = 100.0f;
  SlotYawLimits->ahead = 100.0f;
  SlotYawLimits->behind = 100.0f;
  task->sequence_tick = 0;
  UpdateSlotGunnerTask(task);
  EXPECT_EQ(task->contact_routine.Load().pc, 0u);
  EXPECT_EQ(words->state, 0);  // still fast
  UpdateSlotGunnerTask(task);  // frame 1: armed
  EXPECT_EQ(task->contact_routine.Load().pc, SlotGunnerContact.pc);
  EXPECT_EQ(task->collision_mode, 7);
  // Each frame covers half of what remains, so the speed halves too: seven halvings take 90 to
  // about 0.7, under the arrival speed of 1. The frame cap keeps a gunner that never settles from
  // hanging the test.
  for (i32 frame = 0; frame < 10 && words->state == 0; ++frame) UpdateSlotGunnerTask(task);
  EXPECT_EQ(words->state, 1);
  EXPECT_LT(HostFloat(task->speed), 1.0f);
}

// The result counts the axes within their limits. The yaw is 4 behind with 2 allowed, so it steps
// a quarter, to −1; the pitch is not moved. The second goal puts the yaw exactly at its limit of
// 2, which also counts as within.
TEST_F(SlotGunner, ATurnStepsAQuarterOfTheWayUnlessWithinItsLimit) {
  SlotPitchLimits->ahead = 1.0f;
  SlotPitchLimits->behind = 2.0f;
  SlotYawLimits->ahead = 1.0f;
  SlotYawLimits->behind = 2.0f;
  PlantFloats(&words->goal, {1, -4, 0, 0});
  EXPECT_EQ(TurnTaskTowardGoal(task), 1);  // the pitch exactly at its limit
  EXPECT_THAT(HostFloats(task->rotation, 2), ElementsAre(0, -1));
  PlantFloats(&words->goal, {0.5, -2, 0, 0});
  PlantFloats(task->rotation, {0, 0, 0, 0});
  EXPECT_EQ(TurnTaskTowardGoal(task), 2);
  EXPECT_THAT(HostFloats(task->rotation, 2), ElementsAre(0, 0));
}

TEST_F(SlotGunner, InAttackItFiresOnItsPeriodAndEndsWhenNoTargetIsLeft) {
  InitSlotGunnerTask(task);
  words->state = 1;
  words->fire_period = 4;
  PlantFloats(task->position, {0, 10, 50, 1});
  Stub(YawPitchToDirection, [](Ptr<Vec4> d, F32, F32) { PlantFloats(d, {0, 0, 1, 1}); });
  // The frames counted are 100 − 96 = 4, a multiple of the period, so it fires. At 95 the count is
  // 5 and it holds its fire.
  task->lifetime = 96;  // 4 frames counted
  UpdateSlotGunnerTask(task);
  EXPECT_THAT(effects, ElementsAre(0x44));
  task->lifetime = 95;
  UpdateSlotGunnerTask(task);
  EXPECT_THAT(effects, ElementsAre(0x44));

  PlantFloats(task->position, {0, 10, 150, 1});  // drawn away: back to its slot
  UpdateSlotGunnerTask(task);
  EXPECT_EQ(words->state, 0);

  words->state = 1;
  // A finished target makes it look for another. The search stub finds none, so the pointer is
  // cleared, the end effect is spawned and the task asks to be removed.
  target->flags = ObjectRecord::kFinished;
  Stub(TargetRefHitMask);
  Stub(FindBestTarget);
  UpdateSlotGunnerTask(task);
  EXPECT_EQ(words->target, nullptr);
  EXPECT_THAT(effects, ElementsAre(0x44, 0x55));
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
}

TEST_F(SlotGunner, EveryHitEndsItAndOnlyCodesOneAndThreeAddTheHitEffect) {
  const auto& hits = Stub(SpawnTaskEffect);
  task->impact_effect = 0x55;
  for (const i32 code : {0, 1, 2, 3}) {
    // The flags are cleared on each pass, so every code has to set the removal request by itself.
    task->flags = 0;
    SlotGunnerHit(task, code);
    EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  }
  EXPECT_EQ(hits.size(), 2u);
  EXPECT_THAT(effects, ElementsAre(0x55, 0x55, 0x55, 0x55));
}

// The kind decides what is looked up: 1 takes the entity at the task's target index, 2 a machine
// by number, 3 another task by address, and 4 ends nothing. Entity 2 and machine 1 share one
// object, so both are measured against the same centre.
TEST_F(SlotGunner, AContactEndsItOnlyWithinReachOrWithAnEnemyTask) {
  const Ptr<EntityRecord> entities = New<EntityRecord>(4);
  MissionEntities = entities;
  entities[2]->object = target;
  PlayerRecords[1]->object = target;
  Stub(GetObjectCenter, [](Ptr<Vec4> c, Ptr<ObjectRecord> o) { VectorCopy(c, &o->position); });
  const auto ends = [&](i32 kind, u32 with) {
    task->flags = 0;
    SlotGunnerContact(task, kind, with);
    return task->flags == TaskRecord::kKillRequested;
  };
  task->target_index = 2;
  // The reach is strict: a distance of 10 does not count, and 9.5 does.
  PlantFloats(task->position, {0, 20, 0, 1});  // exactly 10 from the centre
  EXPECT_FALSE(ends(1, 0));
  PlantFloats(task->position, {0, 19.5, 0, 1});
  EXPECT_TRUE(ends(1, 0));
  EXPECT_TRUE(ends(2, 1));
  // No fifth machine: what lies past the four is not taken for one.
  Ptr<Ptr<ObjectRecord>>((&PlayerRecords[0]->object).address + 4 * SizeOf<MachineRecord>())[0] =
      target;
  EXPECT_FALSE(ends(2, 4));
  // A different side and a different owner are both needed; each of the first two cases fails on
  // one of them.
  task->side = 2;
  task->owner = 1;
  other->side = 2;
  other->owner = 3;
  EXPECT_FALSE(ends(3, other.address));  // one side
  other->side = 1;
  other->owner = 1;
  EXPECT_FALSE(ends(3, other.address));  // one owner
  other->owner = 3;
  EXPECT_TRUE(ends(3, other.address));  // any distance without the ranged mode
  // With this collision mode on the other task, distance matters too. From height 19.5, a gap of 5
  // is too far and a gap of 4 ends the task.
  other->collision_mode = 4;
  PlantFloats(other->position, {0, 24.5, 0, 1});
  EXPECT_FALSE(ends(3, other.address));
  PlantFloats(other->position, {0, 23.5, 0, 1});
  EXPECT_TRUE(ends(3, other.address));
  EXPECT_FALSE(ends(4, 0));
}

}  // namespace
}  // namespace lifted
