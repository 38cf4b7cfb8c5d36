// The stretching projectile: its length in flight, its burst, and its collapse after a hit.

#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The projectile sits in pool slot 0 and its companion in slot 1, joined by linked_task; each test
// then drives the update or the explosion by hand.
class Stretching : public TaskTest {
 protected:
  Stretching() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->spawn_params = params;
    task->scale_factor = 1.0f;
    task->speed = 3.0f;
    task->lifetime = 9;
    task->side = 1;
    task->owner = 2;
    task->linked_task = companion;
    companion->slot_number = 2;
    params->collision_tick = 2;
    PlantFloats(task->velocity, {0, 0, 3, 0});
    PlantFloats(task->impact_position, {4, 4, 4, 1});
    // The fourth component is 5 so that the tests can see that the draw scale leaves it alone.
    PlantFloats(task->scale, {0, 0, 0, 5});
    PlantFloats(descriptor->scale_start, {0.5, 0.75, 0, 0});
    // The draw scale's z is the length divided by this 2, and the 7 below caps the length.
    descriptor->scale_middle->z = 2.0f;
    descriptor->scale_end->z = 7.0f;
    PlantFloats(Ptr<void>(0x4D8084), {3, 6, -3, 6, 3, 6, -3, 6, 3, 6, -3, 6});
    *Ptr<i16>(0x44F384) = 66;
    // Records which effects are spawned and in what order, and checks that each takes the task's
    // side and owner and appears at its impact position.
    Stub(SpawnEffect, [this](i32 id, i32 side, i32 owner, Ptr<void>, Ptr<Vec4> at, Ptr<Vec4>,
                             Ptr<Vec4>, Ptr<Vec4>, i32) {
      EXPECT_EQ(side, 1);
      EXPECT_EQ(owner, 2);
      EXPECT_EQ(at, &task->impact_position);
      ids.push_back(id);
      return Ptr<void>(nullptr);
    });
  }

  const Ptr<TaskRecord> task = &TaskPool[0], companion = &TaskPool[1];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<LaunchParams> params = New<LaunchParams>();
  // Grows over a whole test, so a test with several hits clears it between them.
  std::vector<i32> ids;
};

TEST_F(Stretching, ItGrowsToItsMaximumArmsAtItsTickAndBurstsAtTheEnd) {
  std::vector<float> lengths;
  std::vector<u8> armed;
  // The speed of 3 gives lengths 3 and 6, and then 9 is cut to 7. With a collision tick of 2 the
  // third frame is the first one armed.
  for (i32 frame = 0; frame < 4; ++frame) {
    UpdateStretchingProjectile(task);
    lengths.push_back(HostFloat(task->length));
    armed.push_back(task->collision_active);
  }
  EXPECT_THAT(lengths, ElementsAre(3, 6, 7, 7));
  EXPECT_THAT(armed, ElementsAre(0, 0, 1, 1));
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(0.5, 0.75, 3.5, 5));
  // The z velocity of 3 over four frames.
  EXPECT_THAT(HostFloats(companion->position), ElementsAre(0, 0, 12, 0));
  EXPECT_EQ(companion->lifetime, 3);
  EXPECT_TRUE(ids.empty());
  task->scale_factor = 2.0f;
  task->impact_effect = 0x30;
  task->lifetime = 1;
  UpdateStretchingProjectile(task);
  // The factor 2 doubles every drawn component: 0.5 to 1, 0.75 to 1.5, and 7 / 2 to 7.
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(1, 1.5, 7, 5));
  EXPECT_EQ(companion->scale_factor, GuestFloat(2));
  EXPECT_THAT(ids, ElementsAre(0x30));
  task->segment_hit = 1;  // the hit processing bursts it instead
  UpdateStretchingProjectile(task);
  EXPECT_EQ(ids.size(), 1u);
}

// The draw scale is one VU0 multiply, which rounds toward zero and takes a factor that is no
// number for the largest float.
TEST_F(Stretching, TheDrawScaleIsOneVectorUnitMultiply) {
  PlantFloats(descriptor->scale_start, {0.5, 0.75, 0, 0});
  task->scale_factor = F32::FromBits(0x7FC00000);
  UpdateStretchingProjectile(task);  // z = 3 / 2
  // Half the largest float is 0x7EFFFFFF and three quarters of it 0x7F3FFFFF; 1.5 times it
  // overflows and stays at the largest float. The last word is the untouched 5.
  EXPECT_THAT(FloatBits(task->scale),
              ElementsAre(0x7EFFFFFFu, 0x7F3FFFFFu, 0x7F7FFFFFu, 0x40A00000u));
}

TEST_F(Stretching, AfterAHitItShrinksAtTheHitPointThenLetsItsCompanionGo) {
  task->flags = TaskRecord::kDying;
  task->length = 5.0f;
  task->lifetime = 1;
  UpdateStretchingProjectile(task);
  EXPECT_THAT(HostFloats(task->position), ElementsAre(4, 4, 4, 1));
  // The length falls by the speed, 5 - 3 = 2, and 2 / 2 is drawn.
  EXPECT_EQ(task->scale->z, GuestFloat(1));
  // A frame that leaves some length raises the lifetime from 1 to 2; the frame that reaches zero
  // leaves it at 1.
  EXPECT_EQ(task->lifetime, 2);
  task->lifetime = 1;
  UpdateStretchingProjectile(task);
  // 2 - 3 would be negative, so the length stops at zero.
  EXPECT_EQ(task->length, GuestFloat(0));
  EXPECT_EQ(task->lifetime, 1);
  EXPECT_EQ(companion->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(task->linked_task, Ptr<TaskRecord>(nullptr));
}

TEST_F(Stretching, TheHitSpawnsItsEffectsAndKillsBoth) {
  Stub(IsEntityRef50or51, [](i32 kind, i32) { return kind == 1 ? 1 : 0; });
  task->impact_effect = 0x30;
  EXPECT_EQ(ExplodeStretchingProjectile(task, 3), 1);
  EXPECT_THAT(ids, ElementsAre(0x30, 66));
  EXPECT_EQ(companion->flags, TaskRecord::kKillRequested);
  ids.clear();
  // The first hit left the task ending. Clearing the flags lets the second call return 1 again,
  // while the third call finds them set.
  task->flags = 0;
  task->contact_mode = 1;
  task->target_kind = 1;
  EXPECT_EQ(ExplodeStretchingProjectile(task, 0), 1);
  EXPECT_THAT(ids, ElementsAre(0x30, 297));
  ids.clear();
  task->contact_mode = 2;
  EXPECT_EQ(ExplodeStretchingProjectile(task, 0), 0);  // already ending
  // The impact effect appears even when the call returns 0.
  EXPECT_THAT(ids, ElementsAre(0x30));
}

}  // namespace
}  // namespace lifted
