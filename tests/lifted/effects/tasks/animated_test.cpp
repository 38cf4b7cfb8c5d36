// The animated projectile's model steps, scale keys and collision step.

#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "task_test.h"

namespace lifted {
namespace {

// Runs the animated projectile's update frame by frame and records what each frame produced.
// Elapsed ticks divided by the ticks per step give a step, which drives the model number, the
// scale between its start and end keys, and collision. Movement goes on every frame regardless of
// the step.
class Animated : public TaskTest {
 protected:
  Animated() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->spawn_params = params;
    task->lifetime = 9;
    descriptor->cycle_length = 3;  // scale keys over steps 0..2
    descriptor->ticks_per_step = 2;
    descriptor->first_model = 40;
    descriptor->model_count = 8;
    for (i32 i = 0; i < 3; ++i) descriptor->scale_key_times[i] = 0;
    PlantFloats(descriptor->scale_start, {0, 0, 0, 0});
    // Over steps 0 to 2 the x scale runs 0, 2, 4, since step 1 is half of the way to 4.
    PlantFloats(descriptor->scale_end, {4, 8, 12, 0});
    PlantFloats(task->scale, {0, 0, 0, 6});
    PlantFloats(task->velocity, {1, 0, 0, 0});
    PlantFloats(Ptr<void>(0x4D7FE8), {3, 6, -3, 6, 3, 6, -3, 6, 3, 6, -3, 6});
    params->collision_tick = 1;
  }

  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<LaunchParams> params = New<LaunchParams>();
};

TEST_F(Animated, ModelScaleAndCollisionFollowTheStep) {
  std::vector<u32> models;
  std::vector<float> scales;
  std::vector<u8> armed;
  for (i32 frame = 0; frame < 8; ++frame) {
    UpdateAnimatedProjectile(task);
    models.push_back((task->model.Load().address - 0x372900) / 0x180);
    scales.push_back(HostFloat(task->scale->x));
    armed.push_back(task->collision_active);
    // The flag is cleared after each frame, so every entry shows what that one update did rather
    // than an earlier arming.
    task->collision_active = 0;
  }
  // Two ticks make a step, so eight frames cover four models, and the model goes on past the last
  // scale key.
  EXPECT_THAT(models, ElementsAre(40, 40, 41, 41, 42, 42, 43, 43));
  // Past the last key step the scale keeps its last keyed value.
  EXPECT_THAT(scales, ElementsAre(0, 0, 2, 2, 4, 4, 4, 4));
  EXPECT_THAT(armed, ElementsAre(0, 0, 1, 1, 0, 0, 0, 0));  // both frames of step 1
  EXPECT_EQ(task->scale->w, GuestFloat(6));
  EXPECT_EQ(task->position->x, GuestFloat(8));
}

TEST_F(Animated, NoStepsLeaveTheScaleAloneAndTheLastFrameEndsIt) {
  // A cycle of 0 gives the scale no keys to move between, so it must stay as planted even though
  // the end scale differs.
  descriptor->cycle_length = 0;
  descriptor->ticks_per_step = 1;
  task->lifetime = 1;
  const Ptr<TaskRecord> companion = &TaskPool[1];
  companion->slot_number = 2;
  task->linked_task = companion;
  UpdateAnimatedProjectile(task);
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(0, 0, 0, 6));
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(companion->flags, TaskRecord::kKillRequested);
}

}  // namespace
}  // namespace lifted
