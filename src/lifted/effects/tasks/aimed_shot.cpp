// The aimed shot: it flies along the velocity its launcher gave it while its model, scale and
// colour follow its descriptor, and it ends with its linked task at its end or on a hit.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Advances a launched shot by one update: the tick selects a frame, the frame selects the model
// and the point on the scale and colour curves, and the velocity moves the shot. The linked task
// is then placed at the shot's new position. The end of life kills both tasks without an impact
// effect, while the hit routine spawns that effect first.
GLOBAL(0x4D8108, AimedShotAngleWraps, AngleInterval[3]);

constexpr i32 kLaunchedCollision = 1;
constexpr u16 kCarriedFrames = 3;
constexpr i32 kSegments = 0;

}  // namespace

void UpdateAimedShotTask::Body(Ptr<TaskRecord> task) {
  const u32 count = task->sequence_tick;
  task->sequence_tick = static_cast<u16>(count + 1);
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<LaunchParams> params = task->spawn_params.Load().As<LaunchParams>();
  const u32 updates_per_frame = descriptor->ticks_per_step;
  // A divisor of 0 or 1 means one frame per update, which also avoids dividing by zero. With 3,
  // counts 0 to 2 give frame 0 and count 3 gives frame 1.
  const i32 frame = static_cast<i32>(updates_per_frame >= 2 ? count / updates_per_frame : count);
  const i32 model = LookupTaskFrame(descriptor, frame);
  task->model = &modelTable[model];
  VectorAdd(&task->position, &task->position, &task->velocity);
  const i32 frames = descriptor->cycle_length;
  // Past the last frame the curves are no longer evaluated, so scale and colour stay as they were
  // last set.
  if (!(frame > frames - 1)) {
    const F32 t = ToFloat(frame) / ToFloat(frames - 1);
    EvaluateKeyCurve(&task->scale->x, descriptor->scale_key_times, &descriptor->scale_start->x,
                     &descriptor->scale_middle->x, &descriptor->scale_end->x, frames, 0, 3, t,
                     kSegments);
    EvaluateKeyCurve(&task->colour->x, descriptor->colour_key_times, descriptor->colour_start,
                     descriptor->colour_middle, descriptor->colour_end, frames, 0, 4, t, kSegments);
  }
  if (task->spawn_flags & TaskRecord::kPlainSpawn) {
    StartTaskAreaEffect(task, &task->colour->x, 1, descriptor->light_strength);
  }
  VectorAdd(&task->rotation, &task->rotation, descriptor->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    HoldAngleInInterval(&task->rotation->x + axis, &AimedShotAngleWraps[axis]);
  }
  if (frame == params->collision_tick) SetTaskCollision(task, kLaunchedCollision);
  if (task->lifetime == 1) {
    KillTaskWithLinked(task);
    return;
  }
  const Ptr<TaskRecord> linked = task->linked_task;
  if (!linked) return;
  MoveQuad(&linked->position, &task->position);
  // The linked task's short life is renewed in every update that reaches this line, so it can run
  // out by itself once the shot stops carrying it.
  linked->lifetime = kCarriedFrames;
  linked->scale_factor = task->scale_factor;
}

void AimedShotTaskHit::Body(Ptr<TaskRecord> task, i32) {
  if (task->impact_effect != 0) {
    const i8 side = task->side;
    const i8 owner = static_cast<i8>(task->owner.Load());
    SpawnEffect(static_cast<i16>(task->impact_effect.Load()), side, owner, nullptr,
                &task->impact_position, &task->rotation, nullptr, nullptr, 0);
  }
  KillTaskWithLinked(task);
}

}  // namespace lifted
