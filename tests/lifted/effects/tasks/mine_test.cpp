// The drifting mine: its launch, its drift, its arming and its detonations; and the claiming shot
// that moves like it and claims targets.

#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

class Mine : public TaskTest {
 protected:
  Mine() {
    mine->slot_number = 1;
    taskAllocCursor = 2;
    mine->descriptor = descriptor;
    mine->spawn_params = params;
    mine->spawn_target = source;
    mine->scale_factor = 1.0f;
    mine->side = 2;
    mine->owner = 1;
    mine->damage_record = Ptr<void>(0x900);
    companion->slot_number = 2;
    *Ptr<u32>(source.address + 0x58) = 0x21;
    *Ptr<u16>(params.address) = 40;                   // lifetime
    *Ptr<u16>(params.address + 2) = 1;                // hover frame
    PlantFloats(Ptr<void>(params.address + 4), {2});  // base speed
    PlantFloats(Ptr<void>(params.address + 0xC), {0.5, 0.5, -1, 0.1, 0.2});
    *Ptr<u16>(params.address + 0x20) = 3;     // own side counts from age 3
    *Ptr<u16>(params.address + 0x2C) = 2;     // arms at age 2
    *Ptr<i16>(params.address + 0x2E) = 0x44;  // end-of-life effect
    descriptor->cycle_length = 4;
    PlantFloats(descriptor->scale_start, {1, 1, 1, 1});
    PlantFloats(descriptor->scale_end, {3, 5, 9, 1});
    PlantFloats(Ptr<void>(0x4D8048), {3, 6, -3, 6, 3, 6, -3, 6, 3, 6, -3, 6});
    Stub(AnglesToDirection, [](Ptr<Vec4> d, Ptr<Vec4>) { PlantFloats(d, {1, 0, 0, 1}); });
    Stub(SpawnEffect, [this](i32 id, i32, i32, Ptr<void> damage, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>,
                             Ptr<Vec4>, i32) {
      EXPECT_EQ(damage, Ptr<void>(0x900));
      ids.push_back(id);
      return Ptr<void>(nullptr);
    });
  }

  const Ptr<TaskRecord> mine = &TaskPool[0], companion = &TaskPool[1];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<void> params = NewBytes(0x30);
  const Ptr<void> source = NewBytes(0x60);
  std::vector<i32> ids;
};

TEST_F(Mine, TheLaunchSpreadsTheAimAndSetsTheGrowth) {
  const auto& spreads = Stub(RandomSpreadAngles);
  InitDriftingMine(mine);
  EXPECT_THAT(spreads, ElementsAre(FieldsAre(&mine->rotation->x, &mine->rotation->x,
                                             GuestFloat(0.1), GuestFloat(0.2))));
  EXPECT_EQ(mine->lifetime, 40);
  EXPECT_EQ(mine->collision_mode, 2);
  EXPECT_THAT(HostFloats(mine->rotation), ElementsAre(0, 0, 0, 1));
  EXPECT_THAT(HostFloats(mine->velocity), ElementsAre(2, 0, 0, 1));
  EXPECT_EQ(mine->impact_effect, 0x21u);
  EXPECT_THAT(HostFloats(Ptr<void>(mine.address + 0xE0), 5), ElementsAre(0.5, 1, 2, 0, 0));
  EXPECT_EQ(mine->kill_routine.Load().pc, DetonateDriftingMine.pc);
  EXPECT_EQ(mine->hit_routine.Load().pc, DriftingMineHit.pc);
}

TEST_F(Mine, ItDriftsUnderDragHoversAndKeepsAFloorOnItsSpeed) {
  PlantFloats(mine->velocity, {4, 2, 0, 1});
  PlantFloats(mine->scale, {1, 1, 1, 1});
  descriptor->collision_radius = 0.1f;
  const auto& randoms = Stub(RandomDirection);
  DriftMotionStep(mine);
  EXPECT_THAT(HostFloats(mine->position), ElementsAre(4, 2, 0, 0));
  EXPECT_THAT(HostFloats(mine->velocity), ElementsAre(2, 0.5, 0, 1));  // y: (2 - 1) * 0.5
  EXPECT_THAT(randoms, IsEmpty());
  PlantFloats(Ptr<void>(mine.address + 0xEC), {10, -0.5});  // held at 10 with strength 0.5
  DriftMotionStep(mine);
  // y: (0.5 - 1) * 0.5 = -0.25, then + 0.5 * (10 - 2.5).
  EXPECT_EQ(mine->velocity->y, GuestFloat(3.5));
  descriptor->collision_radius = 100.0f;
  DriftMotionStep(mine);
  EXPECT_EQ(mine->speed, GuestFloat(100));
  EXPECT_THAT(randoms, ElementsAre(FieldsAre(&mine->direction, GuestFloat(1))));
  PlantFloats(Ptr<void>(mine.address + 0xF0), {-0.0});  // a negative zero is no spring
  descriptor->collision_radius = 0.0f;
  const F32 before = mine->velocity->y;
  DriftMotionStep(mine);
  EXPECT_EQ(mine->velocity->y, (before - GuestFloat(1)) * GuestFloat(0.5));
}

TEST_F(Mine, ItArmsAtItsDelayAndDetonatesOnceAtTheEnd) {
  Stub(DriftMotionStep);
  mine->linked_task = companion;
  mine->lifetime = 9;
  for (i32 update = 0; update < 4; ++update) UpdateDriftingMine(mine);
  EXPECT_EQ(mine->collision_mode, 7);
  EXPECT_EQ(mine->contact_routine.Load().pc, DriftingMineContact.pc);
  EXPECT_EQ(mine->type_flags, 2);
  EXPECT_EQ(companion->lifetime, 3);
  mine->lifetime = 1;
  mine->impact_effect = 0x21;
  UpdateDriftingMine(mine);
  EXPECT_THAT(ids, ElementsAre(0x44));
  EXPECT_EQ(mine->impact_effect, 0u);
  EXPECT_EQ(companion->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(mine->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(DetonateDriftingMine(mine), 0);  // again: nothing more
  EXPECT_EQ(ids.size(), 1u);
}

TEST_F(Mine, ContactsDetonateByTheirSide) {
  const Ptr<TaskRecord> other = &TaskPool[2];
  struct Case {
    i32 side;
    u32 other;
    u8 other_mode;
    double distance;
    bool detonates;
  };
  const Case cases[] = {
      {1, 5, 0, 0, true},
      {2, 5, 0, 0, true},
      {0, 5, 0, 0, false},
      {-1, 5, 0, 0, false},
      {4, 5, 0, 0, false},
      {2, 1, 0, 0, false},  // its own side
      {3, other.address, 0, 50, true},
      {3, other.address, 4, 4.4, true},
      {3, other.address, 4, 4.5, false},
  };
  for (const Case& c : cases) {
    mine->flags = 0;
    mine->impact_effect = 0x21;
    other->collision_mode = c.other_mode;
    PlantFloats(other->position, {c.distance, 0, 0, 1});
    ids.clear();
    DriftingMineContact(mine, c.side, c.other);
    EXPECT_EQ(!ids.empty(), c.detonates) << c.side << " " << c.distance;
  }
  mine->flags = 0;
  mine->type_flags = 2;  // from the own-side age on
  DriftingMineContact(mine, 2, 1);
  EXPECT_EQ(mine->flags, TaskRecord::kKillRequested);
  ids.clear();
  mine->impact_effect = 0x21;
  DriftingMineContact(mine, 2, 0);  // already ending
  EXPECT_TRUE(ids.empty());
  DriftingMineContact(Ptr<TaskRecord>(nullptr), 2, 0);
}

class ClaimingShot : public Mine {
 protected:
  ClaimingShot() {
    PlantFloats(Ptr<void>(params.address + 8), {10});  // claim range
    PlantFloats(Ptr<void>(0x4D80D4), {3, 6, -3, 6, 3, 6, -3, 6, 3, 6, -3, 6});
    ClaimSearchLimitValue(0.75);
    for (i32 n = 0; n < 3; ++n) targets[n] = objects + n;
    Stub(GetObjectCenter, [](Ptr<Vec4> centre, Ptr<ObjectRecord> o) {
      PlantFloats(centre, {HostFloat(o->position->x), 0, 0, 1});
    });
    Stub(Distance3, [](Ptr<Vec4> a, Ptr<Vec4> b) { return a->x - b->x; });
    // The first target in range order that carries no claim, as the search leaves them out.
    searches =
        &Stub(FindBestTarget, [this](Ptr<Vec4>, Ptr<F32>, u32 mask, i32, i32, F32, F32, F32) {
          for (const Ptr<ObjectRecord> o : targets) {
            if (o && (o->unk8E & mask) == 0) return o.address;
          }
          return 0u;
        });
  }
  static void ClaimSearchLimitValue(double value) { PlantFloats(Ptr<void>(0x4D8104), {value}); }
  Ptr<Ptr<ObjectRecord>> Slot(i32 n) const {
    return Ptr<Ptr<ObjectRecord>>(mine.address + 0xC0 + 4 * static_cast<u32>(n));
  }
  const Ptr<ObjectRecord> objects = New<ObjectRecord>(3);
  Ptr<ObjectRecord> targets[3];
  const Calls<Ptr<Vec4>, Ptr<F32>, u32, i32, i32, F32, F32, F32>* searches;
};

TEST_F(ClaimingShot, TheLaunchLeavesTheCollisionOffAndInstallsNoKillRoutine) {
  Stub(RandomSpreadAngles);
  const auto& spawns = Stub(
      SpawnTask, [this](i32, i32, i32, i32, i32, i32, i32, i32, i32, i32) { return companion; });
  descriptor->child_kind = 9;
  descriptor->cycle_length = 0;
  LaunchClaimingShot(mine);
  EXPECT_EQ(mine->collision_mode, 0);
  EXPECT_EQ(mine->kill_routine.Load().pc, 0u);
  EXPECT_EQ(mine->update_routine.Load().pc, UpdateClaimingShot.pc);
  EXPECT_EQ(mine->hit_routine.Load().pc, ClaimingShotHit.pc);
  EXPECT_EQ(mine->lifetime, 40);
  EXPECT_EQ(mine->impact_effect, 0x21u);
  EXPECT_EQ(mine->linked_task, companion);
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(std::get<0>(spawns[0]), 9);
  EXPECT_EQ(static_cast<u32>(std::get<3>(spawns[0])), (&mine->position).address);
  // No growth frames: the largest float, by the sign of each difference.
  PlantFloats(descriptor->scale_end, {0, 5, 9, 1});
  LaunchClaimingShot(mine);
  EXPECT_EQ(Ptr<u32>(mine.address + 0xE0)[0], 0xFF7FFFFFu);
  EXPECT_EQ(Ptr<u32>(mine.address + 0xE4)[0], 0x7F7FFFFFu);
}

TEST_F(ClaimingShot, ItHoversAtItsFrameClaimsFromTheNextAndArmsAtItsDelay) {
  const auto& drifts = Stub(DriftMotionStepCopy195DB0);
  const auto& refreshes = Stub(RefreshShotClaims);
  mine->lifetime = 9;
  mine->position->y = GuestFloat(7.0);
  PlantFloats(mine->scale, {1, 1, 1, 1});
  PlantFloats(Ptr<void>(mine.address + 0xE0), {0.5, 1, 2});
  UpdateClaimingShot(mine);  // age 0
  EXPECT_THAT(refreshes, IsEmpty());
  UpdateClaimingShot(mine);  // age 1: the hover
  EXPECT_EQ(*Ptr<F32>(mine.address + 0xEC), GuestFloat(7.0));
  EXPECT_EQ(*Ptr<F32>(mine.address + 0xF0), GuestFloat(-0.5));
  EXPECT_THAT(refreshes, IsEmpty());
  UpdateClaimingShot(mine);  // age 2: claims, and armed
  EXPECT_EQ(refreshes.size(), 1u);
  EXPECT_EQ(mine->collision_mode, 7);
  EXPECT_EQ(mine->contact_routine.Load().pc, ClaimingShotContact.pc);
  EXPECT_EQ(mine->type_flags, 0);
  UpdateClaimingShot(mine);  // age 3: its own side counts
  EXPECT_EQ(mine->type_flags, 2);
  mine->flags = TaskRecord::kKillRequested;
  UpdateClaimingShot(mine);
  EXPECT_EQ(refreshes.size(), 2u);
  EXPECT_THAT(HostFloats(mine->scale, 3), ElementsAre(3, 5, 9));  // four growth frames
  EXPECT_EQ(drifts.size(), 5u);
}

TEST_F(ClaimingShot, TwoSlotsClaimTwoTargetsInRangeAndLetThemGoOutOfRangeOrWhenDone) {
  PlantFloats(objects[0]->position, {11, 0, 0, 1});  // beyond the range of 10
  PlantFloats(objects[1]->position, {10, 0, 0, 1});  // just in range
  PlantFloats(objects[2]->position, {3, 0, 0, 1});
  RefreshShotClaims(mine);
  // The first found is too far and stays unclaimed, so the second slot finds it again.
  EXPECT_EQ(*Slot(0), nullptr);
  EXPECT_EQ(*Slot(1), nullptr);
  targets[0] = nullptr;
  RefreshShotClaims(mine);
  EXPECT_EQ(*Slot(0), objects + 1);
  EXPECT_EQ(*Slot(1), objects + 2);
  EXPECT_EQ(objects[1]->unk8E, 0x2000);
  EXPECT_EQ(objects[2]->unk8E, 0x2000);
  EXPECT_THAT(searches->front(), FieldsAre(&mine->position, &mine->rotation->x, 0x2000u, 0, 0,
                                           GuestFloat(10.0), GuestFloat(0.75), GuestFloat(0.75)));
  const size_t searched = searches->size();
  objects[1]->position->x = GuestFloat(10.5);
  objects[2]->flags = ObjectRecord::kFinished;
  objects[2]->unk8E = 0x2001;
  RefreshShotClaims(mine);
  EXPECT_EQ(*Slot(0), nullptr);
  EXPECT_EQ(*Slot(1), nullptr);
  EXPECT_EQ(objects[1]->unk8E, 0);
  EXPECT_EQ(objects[2]->unk8E, 1);
  EXPECT_EQ(searches->size(), searched);  // not refilled in the frame they were let go
}

TEST_F(ClaimingShot, ItsEndReleasesTheClaimsSpawnsItsEffectAndRemovesItsCompanion) {
  mine->linked_task = companion;
  *Slot(0) = objects + 0;
  *Slot(1) = objects + 1;
  objects[0]->unk8E = 0x2003;
  objects[1]->unk8E = 0x2000;
  mine->impact_effect = 0x21;
  EXPECT_EQ(ClaimingShotHit(mine, 5), 1);
  EXPECT_EQ(objects[0]->unk8E, 3);
  EXPECT_EQ(objects[1]->unk8E, 0);
  EXPECT_EQ(*Slot(0), nullptr);
  EXPECT_EQ(*Slot(1), nullptr);
  EXPECT_THAT(ids, ElementsAre(0x21));
  EXPECT_EQ(mine->impact_effect, 0x21u);
  EXPECT_EQ(mine->linked_task, nullptr);
  EXPECT_EQ(companion->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(mine->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(EndClaimingShot(mine), 0);  // already ending: the effect again, no new kill
  EXPECT_EQ(ids.size(), 2u);
  mine->impact_effect = static_cast<u32>(-3);
  EndClaimingShot(mine);
  EXPECT_EQ(ids.size(), 2u);
}

TEST_F(ClaimingShot, AtTheEndOfItsLifeItEndsUnlessItIsDying) {
  Stub(DriftMotionStepCopy195DB0);
  Stub(RefreshShotClaims);
  mine->lifetime = 1;
  mine->impact_effect = 0x21;
  mine->flags = TaskRecord::kDying;
  UpdateClaimingShot(mine);
  EXPECT_TRUE(ids.empty());
  mine->flags = 0;
  UpdateClaimingShot(mine);
  EXPECT_THAT(ids, ElementsAre(0x21));
  EXPECT_EQ(mine->flags, TaskRecord::kKillRequested);
}

TEST_F(ClaimingShot, AContactOfAnotherSideEndsItAndOthersReportWithoutEndingIt) {
  struct Case {
    u8 flags;
    u16 type_flags;
    i32 side;
    u32 other;
    i32 result;
    bool ends;
  };
  const Case cases[] = {
      {TaskRecord::kKillRequested, 0, 2, 5, 1, false},
      {TaskRecord::kDying, 0, 2, 5, 2, false},
      {0, 0, 2, 1, 1, false},  // its own side, before that counts
      {0, 0, 0, 5, 1, false},
      {0, 0, 4, 5, 0, false},
      {0, 0, 1, 5, 1, true},
      {0, 2, 2, 1, 1, true},  // its own side counts
  };
  for (const Case& c : cases) {
    mine->flags = c.flags;
    mine->type_flags = c.type_flags;
    mine->impact_effect = 0x21;
    ids.clear();
    EXPECT_EQ(ClaimingShotContact(mine, c.side, c.other), c.result) << c.side;
    EXPECT_EQ(!ids.empty(), c.ends) << c.side;
  }
  // Without a task the result is whatever v0 held at the call.
  context.gpr[reg::v0] = 77;
  EXPECT_EQ(ClaimingShotContact(Ptr<TaskRecord>(nullptr), 2, 0), 77);
}

}  // namespace
}  // namespace lifted
