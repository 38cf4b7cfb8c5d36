// The guided missiles: their launch, their frame of flight and their end.

#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/system/sound/routines.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Runs the launch routines of missile variants A, B and C, and the per-frame updates of A and C,
// straight on a pool record. A launch takes its numbers from the spawn params the fixture plants;
// an update then moves the task, works out its speed, steers it and carries the attached task
// along. No task loop runs here, so the frame test counts the lifetime down and resets the
// collision state by hand. Steering, sound, trail and explosion are stubbed, and their recorded
// calls show when each was due.
class Missiles : public TaskTest {
 protected:
  Missiles() {
    task->slot_number = 1;
    task->spawn_params = params;
    task->scale_factor = 1.0f;
    params->lifetime = 30;
    params->launch_speed = 1.0f;
    params->acceleration = 0.5f;
    params->max_speed = 2.0f;
    params->spread_a = 0.1f;
    params->spread_b = 0.2f;
    params->accel_delay = 1;
    params->guidance_delay = 2;
    params->collision_delay = 1;
    params->launch_sound = 12;
    params->launch_sound_param = 0x40007;
    params->launch_sound_distance = 3.0f;
    Stub(AnglesToDirection, [](Ptr<Vec4> d, Ptr<Vec4>) { PlantFloats(d, {0, 0, 1, 1}); });
    Stub(SpawnAttachedTask, [this](Ptr<TaskRecord>) { return attached; });
    Stub(PlaySoundEffectAtHeld, [](i32, i32, Ptr<Vec4>, F32) { return 0x123; });
    attached->slot_number = 2;
  }

  const Ptr<TaskRecord> task = &TaskPool[0], attached = &TaskPool[1];
  const Ptr<MissileParams> params = New<MissileParams>();
};

TEST_F(Missiles, TheLaunchesDifferAsTheirVariantsDo) {
  const auto& spreads = Stub(SpreadDirection);
  const auto& centres = Stub(GetObjectCenter);
  const auto& sounds = Stub(PlaySoundEffectAtHeld, [](i32, i32, Ptr<Vec4>, F32) { return 0x123; });
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  task->spawn_target = target;
  task->scale_factor = 2.0f;
  PlantFloats(task->scale, {1, 2, 3, 4});
  InitMissileA(task);
  EXPECT_EQ(task->update_routine.Load().pc, UpdateMissileA.pc);
  EXPECT_EQ(task->hit_routine.Load().pc, HandleMissileHit.pc);
  EXPECT_EQ(task->flags, 0x20);
  EXPECT_EQ(task->lifetime, 30);
  EXPECT_EQ(task->speed, GuestFloat(1));
  EXPECT_EQ(task->attached_task, attached);
  // The sound call returned 0x123 and the slot keeps its low byte, 0x23.
  EXPECT_EQ(task->sound_slot, 0x23);
  EXPECT_EQ(task->collision_active, 0);
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(2, 4, 6, 4));
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(12, 0x40007, &task->position, GuestFloat(3))));

  // Cleared before each further launch, so the flags seen afterwards are those the launch itself
  // set: 0x20 for B, none for C.
  task->flags = 0;
  InitMissileB(task);
  EXPECT_EQ(task->update_routine.Load().pc, UpdateMissileB.pc);
  EXPECT_EQ(task->flags, 0x20);
  EXPECT_EQ(task->collision_mode, 3);
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(2, 4, 6, 4));  // no factor

  task->flags = 0;
  InitMissileC(task);
  EXPECT_EQ(task->update_routine.Load().pc, UpdateMissileC.pc);
  EXPECT_EQ(task->flags, 0);
  EXPECT_THAT(centres, ElementsAre(FieldsAre(&task->target_point, target),
                                   FieldsAre(&task->target_point, target)));
  EXPECT_EQ(spreads.size(), 3u);
  EXPECT_THAT(spreads[0],
              FieldsAre(&task->direction, &task->direction, GuestFloat(0.1), GuestFloat(0.2)));
}

// The first variant's draw scale is one VU0 multiply, which rounds toward zero and takes a factor
// that is no number for the largest float.
TEST_F(Missiles, TheDrawScaleIsOneVectorUnitMultiply) {
  Stub(SpreadDirection);
  task->scale_factor = F32::FromBits(0x7FC00000);
  PlantFloats(task->scale, {0.5, 0.75, 1, 4});
  InitMissileA(task);
  // A factor of 0x7F7FFFFF gives 0x7EFFFFFF for 0.5, 0x7F3FFFFF for 0.75 and itself for 1; w keeps
  // its 4.
  EXPECT_THAT(FloatBits(task->scale),
              ElementsAre(0x7EFFFFFFu, 0x7F3FFFFFu, 0x7F7FFFFFu, 0x40800000u));
}

TEST_F(Missiles, AFrameSteersAfterItsDelayAcceleratesToTheLimitAndArmsOnce) {
  const auto& steers = Stub(SteerLeadHomingTask);
  const auto& orients = Stub(OrientLeadHomingTask);
  const auto& trails = Stub(SpawnTrailSegment);
  PlantFloats(task->direction, {0, 0, 1, 1});
  // The first frame moves by this planted velocity of 9, before the update replaces it with
  // direction times speed.
  PlantFloats(task->velocity, {0, 0, 9, 0});
  task->speed = 1.0f;
  task->lifetime = 12;
  task->attached_task = attached;
  std::vector<float> speeds;
  for (i32 frame = 0; frame < 4; ++frame) {
    UpdateMissileA(task);
    speeds.push_back(HostFloat(task->speed));
    task->collision_active = 0;  // as the hit processing leaves it
    task->lifetime = static_cast<u16>(task->lifetime - 1);
  }
  // Age 0 is below the acceleration delay of 1, so the speed stays 1; age 1 adds 0.5, age 2 adds
  // 0.5 more, and age 3 is held at the maximum of 2.
  EXPECT_THAT(speeds, ElementsAre(1, 1.5, 2, 2));
  EXPECT_EQ(steers.size(), 2u);  // from age 2
  EXPECT_EQ(orients.size(), 4u);
  EXPECT_EQ(task->collision_mode, 3);
  EXPECT_EQ(task->type_flags, 1);
  // Each frame moves by the velocity the frame before left: 9, then 1, 1.5 and 2. The speed worked
  // out in the last frame has not moved the task yet.
  EXPECT_EQ(task->position->z, GuestFloat(9 + 1 + 1.5 + 2));
  EXPECT_THAT(trails, ElementsAre(FieldsAre(task)));  // at lifetime 10
  EXPECT_EQ(attached->lifetime, 2);
  // 13.5 is the task's place after its last move, so the attached task is placed after the move
  // and does not lag a frame behind.
  EXPECT_THAT(HostFloats(attached->position), ElementsAre(0, 0, 13.5, 0));
}

TEST_F(Missiles, ItRetriesItsAttachedTaskAndExplodesAtTheEndUnlessDying) {
  Stub(SteerSnapHomingTask);
  Stub(OrientSnapHomingTask);
  const auto& explodes = Stub(ExplodeMissile);
  PlantFloats(task->position, {1, 2, 3, 1});
  task->lifetime = 1;
  // No launch ran in this test, so the task has no attached task yet and the update must ask for
  // one.
  UpdateMissileC(task);
  EXPECT_EQ(task->attached_task, attached);
  EXPECT_THAT(explodes, ElementsAre(FieldsAre(task)));
  EXPECT_THAT(HostFloats(task->impact_position), ElementsAre(1, 2, 3, 1));
  // The lifetime is still 1, so it is the dying flag that holds back a second explosion.
  task->flags = TaskRecord::kDying;
  UpdateMissileC(task);
  EXPECT_EQ(explodes.size(), 1u);
  EXPECT_EQ(task->collision_mode, 0);  // only variant A arms in flight
}

}  // namespace
}  // namespace lifted
