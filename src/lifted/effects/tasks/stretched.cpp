// The stretched projectiles: drawn along their z axis by a length that grows while they fly and
// shrinks into the impact point once they are dying. One keeps the descriptor's width, the other
// is twice as wide as it is long.
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D7F58, LaunchedBAngleWraps, AngleInterval[3]);
GLOBAL(0x4D7F88, LaunchedCAngleWraps, AngleInterval[3]);

constexpr i32 kLaunchedCollision = 1;
constexpr u16 kCarriedFrames = 3;
constexpr u16 kDyingFrames = 2;

// What both do before their flying or dying step: the light, the spin and the collision tick.
void StartFrame(Ptr<TaskRecord> task, Ptr<AngleInterval> wraps) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<LaunchParams> params = task->spawn_params.Load().As<LaunchParams>();
  const u16 tick = task->sequence_tick;
  const u8 spawn_flags = task->spawn_flags;
  task->sequence_tick = static_cast<u16>(tick + 1);
  if (spawn_flags & TaskRecord::kPlainSpawn) {
    StartTaskAreaEffect(task, &task->colour->x, 1, descriptor->light_strength);
  }
  VectorAdd(&task->rotation, &task->rotation, descriptor->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    HoldAngleInInterval(&task->rotation->x + axis, wraps + axis);
  }
  if (tick == params->collision_tick) SetTaskCollision(task, kLaunchedCollision);
}

// Variant B multiplies on the FPU, variant C with one VU0 multiply by the broadcast factor.
enum class Multiply : u8 { kFpu, kVu0 };

void ApplyScaleFactor(Ptr<TaskRecord> task, Multiply multiply) {
  const F32 factor = task->scale_factor;
  if (factor == 1.0f) return;
  if (multiply == Multiply::kVu0) {
    using namespace vu0;
    Load(vf16, &task->scale);
    MoveIn(vf31, factor);
    vf16.xyz = vf16 * vf31.x;
    Store(&task->scale, vf16);
    return;
  }
  task->scale->x = task->scale->x * factor;
  task->scale->y = task->scale->y * factor;
  task->scale->z = task->scale->z * factor;
}

}  // namespace

void UpdateLaunchedTaskB::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  StartFrame(task, LaunchedBAngleWraps);
  if (!(task->flags & TaskRecord::kDying)) {
    ExtendTaskLength(task);
    const Ptr<TaskRecord> linked = task->linked_task;
    if (linked) {
      MoveQuad(&linked->position, &task->position);
      linked->lifetime = kCarriedFrames;
      linked->scale_factor = task->scale_factor;
    }
  } else {
    RetractTaskLength(task);
    if (task->scale->z > 0.0f) {
      task->lifetime = kDyingFrames;
    } else {
      const Ptr<TaskRecord> linked = task->linked_task;
      if (linked) {
        KillTask(linked, 0);
        task->linked_task = nullptr;
        task->trail_previous = nullptr;
      }
    }
  }
  task->scale->x = descriptor->scale_start->x;
  task->scale->y = descriptor->scale_start->y;
  // Flying, the length has had the factor once already.
  ApplyScaleFactor(task, Multiply::kFpu);
}

void UpdateLaunchedTaskC::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  StartFrame(task, LaunchedCAngleWraps);
  if (!(task->flags & TaskRecord::kDying)) {
    VectorAdd(&task->position, &task->position, &task->velocity);
    task->length = task->length + task->speed;
    if (task->length > descriptor->scale_end->z) task->length = descriptor->scale_end->z;
    task->scale->z = task->length / descriptor->scale_middle->z;
    ApplyScaleFactor(task, Multiply::kVu0);  // x and y are replaced below
    const Ptr<TaskRecord> linked = task->linked_task;
    if (linked) {
      MoveQuad(&linked->position, &task->position);
      linked->scale_factor = task->scale_factor;
      linked->lifetime = kCarriedFrames;
    }
  } else {
    VectorCopy(&task->position, &task->impact_position);
    task->length = task->length - task->speed;
    if (task->length < 0.0f) task->length = 0.0f;
    task->scale->z = task->length / descriptor->scale_middle->z;
    if (task->scale->z > 0.0f) {
      task->lifetime = kDyingFrames;
    } else {
      KillTaskWithLinked(task);
    }
  }
  const F32 z = task->scale->z;
  task->scale->x = z + z;
  task->scale->y = z + z;
  ApplyScaleFactor(task, Multiply::kVu0);
}

}  // namespace lifted
