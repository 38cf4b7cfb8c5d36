// The missiles' endings, their attached task and their trail of segments.

#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/common_data.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks what a missile does as it ends and what it trails behind it in flight. The fixture fills
// the first two pool slots with the missile and its attached task and points the allocation cursor
// at the third, so a new segment lands at a known place. HandleMissileHit and ExplodeMissile run
// against a stubbed SpawnEffect that writes each spawn into three parallel vectors, which the
// tests compare in order. The trail tests let SpawnTrailSegment use the pool and stub the new
// segment's init routine instead.
class MissileEnds : public TaskTest {
 protected:
  MissileEnds() {
    missile->slot_number = 1;
    taskAllocCursor = 2;
    missile->side = 1;
    missile->owner = 4;
    attached->slot_number = 2;
    missile->attached_task = attached;
    *Ptr<i16>(0x44F384) = 88;
    Stub(IsEntityRef50or51, [](i32 kind, i32) { return kind == 1 ? 1 : 0; });
    Stub(SpawnEffect, [this](i32 id, i32, i32, Ptr<void>, Ptr<Vec4>, Ptr<Vec4> rotation, Ptr<Vec4>,
                             Ptr<Vec4>, i32 options) {
      ids.push_back(id);
      rotations.push_back(rotation.address);
      // The options argument is a guest address held in an i32; the word at its offset 0x40 is
      // kept, and -1 stands for a spawn that passed no options.
      modes.push_back(options ? *Ptr<i32>(static_cast<u32>(options) + 0x40) : -1);
      return Ptr<void>(nullptr);
    });
  }

  const Ptr<TaskRecord> missile = &TaskPool[0], attached = &TaskPool[1];
  std::vector<i32> ids, modes;
  std::vector<u32> rotations;
};

TEST_F(MissileEnds, ContactsOneAndThreeEndWithTheHitEffect) {
  missile->contact_mode = 1;
  EXPECT_EQ(HandleMissileHit(missile, 3), 1);
  // The fixture planted 88 at 0x44F384, so the id of this effect is read from that memory and not
  // fixed in the routine.
  EXPECT_THAT(ids, ElementsAre(88));
  EXPECT_EQ(missile->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(attached->flags, TaskRecord::kKillRequested);
}

TEST_F(MissileEnds, OtherHitsExplodeWithTheTargetEffects) {
  missile->contact_mode = 1;
  missile->target_kind = 2;
  HandleMissileHit(missile, 0);
  EXPECT_THAT(ids, ElementsAre(27, 11, 296));
  EXPECT_THAT(rotations, ElementsAre(0u, Ptr<Vec4>(&missile->rotation).address,
                                     Ptr<Vec4>(&missile->rotation).address));
  EXPECT_THAT(modes, ElementsAre(-1, 4, 1));
  EXPECT_EQ(attached->flags, TaskRecord::kKillRequested);
  ids.clear();
  modes.clear();
  // Drops any kill request from the first hit, so the second ending starts from a live missile.
  missile->flags = 0;
  missile->target_kind = 1;
  ExplodeMissile(missile);
  // Target kind 1 is the one the IsEntityRef50or51 stub answers with 1, and 297 then replaces the
  // pair 11 and 296.
  EXPECT_THAT(ids, ElementsAre(27, 297));
  EXPECT_THAT(modes, ElementsAre(-1, 1));
  ids.clear();
  missile->contact_mode = 2;  // a hit with damage: no target effects
  EXPECT_EQ(HandleMissileHit(missile, 2), 0);
  EXPECT_THAT(ids, ElementsAre(27));
}

TEST_F(MissileEnds, TheAttachedTaskIsOfKindTenAtTheMissile) {
  const Ptr<TaskRecord> made = &TaskPool[5];
  const auto& spawns =
      Stub(SpawnTask, [&](i32, i32, i32, i32, i32, i32, i32, i32, i32, i32) { return made; });
  EXPECT_EQ(SpawnAttachedTask(missile), made);
  EXPECT_THAT(spawns,
              ElementsAre(FieldsAre(10, 0, 0, i32(Ptr<Vec4>(&missile->position).address),
                                    i32(Ptr<Vec4>(&missile->rotation).address), 0, 0, 0, 0, 0)));
}

// The drift is one VU0 multiply by -0.5: an infinity or a pattern that is no number counts as
// the largest float.
TEST_F(MissileEnds, TheDriftIsOneVectorUnitMultiply) {
  // Type 0x25 gets a stubbed routine as its init, so SpawnTrailSegment can call through the table
  // without running a real one.
  taskTypeTable[0x25]->init_routine =
      Fn<i32(Ptr<TaskRecord>, Ptr<TaskRecord>)>(EndTaskOnContact.pc);
  Stub(EndTaskOnContact);
  PlantFloats(missile->velocity, {0, 0, 2, 9});
  missile->velocity->x = F32::FromBits(0x7F800000);
  missile->velocity->y = F32::FromBits(0x7FC00000);
  const Ptr<TaskRecord> segment = SpawnTrailSegment(missile);
  ASSERT_EQ(segment, &TaskPool[2]);
  // The largest float, 0x7F7FFFFF, times -0.5 is 0xFEFFFFFF; z gives 2 * -0.5 = -1, and w keeps
  // its 9 unmultiplied.
  EXPECT_THAT(FloatBits(segment->target_point),
              ElementsAre(0xFEFFFFFFu, 0xFEFFFFFFu, 0xBF800000u, 0x41100000u));
}

TEST_F(MissileEnds, TrailSegmentsChainBackToTheMissile) {
  std::vector<std::vector<float>> placed;
  Stub(EndTaskOnContact, [&](Ptr<TaskRecord> segment, i32, u32) {
    // Copies 32 floats from position onwards while the init call is running, so a later check can
    // tell what was already written by then.
    placed.push_back(HostFloats(&segment->position, 0x80 / 4));
    return 0;
  });
  taskTypeTable[0x25]->init_routine =
      Fn<i32(Ptr<TaskRecord>, Ptr<TaskRecord>)>(EndTaskOnContact.pc);
  PlantFloats(missile->position, {0, 0, 0, 1});
  PlantFloats(missile->rotation, {0.5, 0.25, 0, 0});
  PlantFloats(missile->velocity, {2, -4, 6, 1});
  const Ptr<TaskRecord> first = SpawnTrailSegment(missile);
  ASSERT_EQ(first, &TaskPool[2]);
  EXPECT_EQ(first->model, Ptr<ModelRecord>(0x372900 + 3 * 0x180));
  EXPECT_EQ(first->kind_bytes, 0x00442501u);
  EXPECT_THAT(HostFloats(first->scale), ElementsAre(0, 0, 0, 1));
  EXPECT_THAT(HostFloats(first->colour), ElementsAre(128, 128, 128, 60));
  EXPECT_THAT(HostFloats(first->target_point), ElementsAre(-1, 2, -3, 1));
  EXPECT_EQ(first->trail_previous, Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(missile->trail_link, first);

  missile->position->x = 3.0f;
  const Ptr<TaskRecord> second = SpawnTrailSegment(missile);
  EXPECT_THAT(HostFloats(second->scale), ElementsAre(2, 2, 2, 1));  // 3 away: 3 / 1.5
  EXPECT_EQ(second->trail_previous, first);
  EXPECT_EQ(first->trail_link, second);
  EXPECT_EQ(second->trail_link, Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(missile->trail_link, second);
  EXPECT_EQ(placed.size(), 2u);
  // Rotation follows position's four floats, hence elements 4 to 7.
  EXPECT_THAT(std::vector<float>(placed[1].begin() + 4, placed[1].begin() + 8),
              ElementsAre(0.5, 0.25, 0, 0));  // in place when its init ran

  FillPool();
  // With no slot to be had, the missile also lets go of its last segment: its link becomes null
  // instead of still naming second.
  EXPECT_EQ(SpawnTrailSegment(missile), Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(missile->trail_link, Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(second->trail_link, Ptr<TaskRecord>(nullptr));
}

}  // namespace
}  // namespace lifted
