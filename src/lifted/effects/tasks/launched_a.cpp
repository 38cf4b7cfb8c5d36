// The plain projectile: it moves by the velocity its launcher gave it, spins, may light its way,
// switches its collision on at its tick, carries its linked task, and ends at its last frame.
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D7F28, LaunchedAAngleWraps, AngleInterval[3]);

constexpr i32 kLaunchedCollision = 1;
constexpr u16 kCarriedFrames = 3;

}  // namespace

// One VU0 addition of x, y and z; w stays the position's.
void MoveTaskByVelocity(Ptr<TaskRecord> task) {
  using namespace vu0;
  Load(vf16, &task->position);
  Load(vf17, &task->velocity);
  vf16.xyz = vf16 + vf17;
  Store(&task->position, vf16);
}

void UpdateLaunchedTaskA::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const u16 tick = task->sequence_tick;
  const Ptr<LaunchParams> params = task->spawn_params.Load().As<LaunchParams>();
  task->sequence_tick = static_cast<u16>(tick + 1);
  MoveTaskByVelocity(task);
  VectorAdd(&task->rotation, &task->rotation, descriptor->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    HoldAngleInInterval(&task->rotation->x + axis, &LaunchedAAngleWraps[axis]);
  }
  if (task->spawn_flags & TaskRecord::kPlainSpawn) {
    StartTaskAreaEffect(task, &task->colour->x, 1, descriptor->light_strength);
  }
  if (tick == params->collision_tick) SetTaskCollision(task, kLaunchedCollision);
  if (task->lifetime < 2) {
    KillTaskWithLinked(task);
    return;
  }
  const Ptr<TaskRecord> linked = task->linked_task;
  if (!linked) return;
  MoveQuad(&linked->position, &task->position);
  linked->lifetime = kCarriedFrames;
  linked->scale_factor = task->scale_factor;
}

}  // namespace lifted
