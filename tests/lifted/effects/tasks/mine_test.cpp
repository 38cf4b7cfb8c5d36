// The drifting mine: its launch, its drift, its arming and its detonations.

#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/records/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/mission/entities/routines.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

class Mine : public TaskTest {
 protected:
  Mine() {
    mine->slotNumber = 1;
    taskAllocCursor = 2;
    mine->descriptor = descriptor;
    mine->spawnParams = params;
    mine->spawnTarget = source;
    mine->scaleFactor = 1.0f;
    mine->side = 2;
    mine->owner = 1;
    mine->damageRecord = Ptr<void>(0x900);
    companion->slotNumber = 2;
    *Ptr<u32>(source.address + 0x58) = 0x21;
    *Ptr<u16>(params.address) = 40;                   // lifetime
    *Ptr<u16>(params.address + 2) = 1;                // hover frame
    PlantFloats(Ptr<void>(params.address + 4), {2});  // base speed
    PlantFloats(Ptr<void>(params.address + 0xC), {0.5, 0.5, -1, 0.1, 0.2});
    *Ptr<u16>(params.address + 0x20) = 3;     // own side counts from age 3
    *Ptr<u16>(params.address + 0x2C) = 2;     // arms at age 2
    *Ptr<i16>(params.address + 0x2E) = 0x44;  // end-of-life effect
    descriptor->cycleLength = 4;
    PlantFloats(descriptor->scaleStart, {1, 1, 1, 1});
    PlantFloats(descriptor->scaleEnd, {3, 5, 9, 1});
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
  EXPECT_EQ(mine->collisionMode, 2);
  EXPECT_THAT(HostFloats(mine->rotation), ElementsAre(0, 0, 0, 1));
  EXPECT_THAT(HostFloats(mine->velocity), ElementsAre(2, 0, 0, 1));
  EXPECT_EQ(mine->impactEffect, 0x21u);
  EXPECT_THAT(HostFloats(Ptr<void>(mine.address + 0xE0), 5), ElementsAre(0.5, 1, 2, 0, 0));
  EXPECT_EQ(mine->killRoutine.Load().pc, DetonateDriftingMine.pc);
  EXPECT_EQ(mine->hitRoutine.Load().pc, DriftingMineHit.pc);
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
  mine->linkedTask = companion;
  mine->lifetime = 9;
  for (i32 update = 0; update < 4; ++update) UpdateDriftingMine(mine);
  EXPECT_EQ(mine->collisionMode, 7);
  EXPECT_EQ(mine->contactRoutine.Load().pc, DriftingMineContact.pc);
  EXPECT_EQ(mine->typeFlags, 2);
  EXPECT_EQ(companion->lifetime, 3);
  mine->lifetime = 1;
  mine->impactEffect = 0x21;
  UpdateDriftingMine(mine);
  EXPECT_THAT(ids, ElementsAre(0x44));
  EXPECT_EQ(mine->impactEffect, 0u);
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
    mine->impactEffect = 0x21;
    other->collisionMode = c.other_mode;
    PlantFloats(other->position, {c.distance, 0, 0, 1});
    ids.clear();
    DriftingMineContact(mine, c.side, c.other);
    EXPECT_EQ(!ids.empty(), c.detonates) << c.side << " " << c.distance;
  }
  mine->flags = 0;
  mine->typeFlags = 2;  // from the own-side age on
  DriftingMineContact(mine, 2, 1);
  EXPECT_EQ(mine->flags, TaskRecord::kKillRequested);
  ids.clear();
  mine->impactEffect = 0x21;
  DriftingMineContact(mine, 2, 0);  // already ending
  EXPECT_TRUE(ids.empty());
  DriftingMineContact(Ptr<TaskRecord>(nullptr), 2, 0);
}

}  // namespace
}  // namespace lifted
