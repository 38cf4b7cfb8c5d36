// The animated projectile: it flies like the pulsing one, but steps its model through its
// descriptor's frames and its scale through the descriptor's keys.
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Advances a projectile by one update, turning its age into a step that drives the model, the
// scale curve and the moment its collision is set. The colour is not animated here, only handed to
// the area effect as it stands. Unless its life is ending, the projectile then passes its position
// and scale factor to the linked task.
GLOBAL(0x4D7FE8, AnimatedAngleWraps, AngleInterval[3]);

constexpr i32 kLaunchedCollision = 1;
constexpr u16 kCarriedFrames = 3;
constexpr i32 kSegments = 0;

}  // namespace

void UpdateAnimatedProjectile::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const i32 age = task->sequence_tick;
  const Ptr<LaunchParams> params = task->spawn_params.Load().As<LaunchParams>();
  task->sequence_tick = static_cast<u16>(age + 1);
  const i32 frames_per_step = descriptor->ticks_per_step;
  // With 4 frames per step, ages 0 to 3 are step 0 and age 4 is step 1.
  const i32 step = frames_per_step < 2 ? age : age / frames_per_step;
  const i32 model = LookupTaskFrame(descriptor, step);
  task->model = &modelTable[model];
  VectorAdd(&task->position, &task->position, &task->velocity);
  const i32 steps = descriptor->cycle_length;
  const i32 last = steps - 1;
  // The last step maps to a curve time of 1: with 5 steps, step 4 gives 4 / 4. Later steps leave
  // the scale alone.
  if (last >= step) {
    const F32 t = ToFloat(step) / ToFloat(last);
    EvaluateKeyCurve(&task->scale->x, descriptor->scale_key_times, &descriptor->scale_start->x,
                     &descriptor->scale_middle->x, &descriptor->scale_end->x, steps, 0, 3, t,
                     kSegments);
  }
  if (task->spawn_flags & TaskRecord::kPlainSpawn) {
    StartTaskAreaEffect(task, &task->colour->x, 1, descriptor->light_strength);
  }
  VectorAdd(&task->rotation, &task->rotation, task->descriptor.Load()->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    HoldAngleInInterval(&task->rotation->x + axis, &AnimatedAngleWraps[axis]);
  }
  // The collision tick counts steps here, not frames.
  if (params->collision_tick == step) SetTaskCollision(task, kLaunchedCollision);
  if (task->lifetime == 1) {
    // Returning at once matters: the companion is killed here too, and the lines below would set
    // its lifetime back to 3.
    KillTaskWithLinked(task);
    return;
  }
  const Ptr<TaskRecord> companion = task->linked_task;
  if (!companion) return;
  MoveQuad(&companion->position, &task->position);
  companion->lifetime = kCarriedFrames;
  companion->scale_factor = task->scale_factor;
}

}  // namespace lifted
