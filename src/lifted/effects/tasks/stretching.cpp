// The stretching projectile: its drawn length grows with its flight up to a maximum, and after a
// hit it shrinks away at the hit point; at the end of a flight without a hit it bursts.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D8084, StretchingAngleWraps, AngleInterval[3]);

constexpr i32 kLaunchedCollision = 1;
// Renewed in each flying frame, so the companion runs out by itself soon after the projectile
// stops carrying it.
constexpr u16 kCarriedFrames = 3;
constexpr u16 kDyingFrames = 2;
constexpr i32 kEntityContact = 1, kTaskContact = 3;

// Holds the task at the hit point and takes the speed off its length: length 10 at speed 4 goes to
// 6, 2 and then 0, where the clamp stops it.
void Collapse(Ptr<TaskRecord> task) {
  VectorCopy(&task->position, &task->impact_position);
  task->length = task->length - task->speed;
  if (task->length < 0.0f) task->length = 0.0f;
  const F32 z = task->length / task->descriptor.Load()->scale_middle->z;
  task->scale->z = z;
  if (z > 0.0f) {
    // The runner has brought this to 1 by the next update, so it must be renewed while any length
    // is left; once it is not, the next count ends the task.
    task->lifetime = kDyingFrames;
    return;
  }
  const Ptr<TaskRecord> companion = task->linked_task;
  if (!companion) return;
  KillTask(companion, 0);
  task->trail_previous = nullptr;
  task->linked_task = nullptr;
}

// Here the descriptor's scale_end z is the greatest length and its scale_middle z the length drawn
// at scale 1: a length of 30 over 10 gives a z scale of 3.
void Stretch(Ptr<TaskRecord> task) {
  VectorAdd(&task->position, &task->position, &task->velocity);
  task->scale->x = task->descriptor.Load()->scale_start->x;
  task->length = task->length + task->speed;
  task->scale->y = task->descriptor.Load()->scale_start->y;
  if (task->length > task->descriptor.Load()->scale_end->z) {
    task->length = task->descriptor.Load()->scale_end->z;
  }
  task->scale->z = task->length / task->descriptor.Load()->scale_middle->z;
  // All three axes were set afresh above, so the factor is applied once a frame and does not build
  // up.
  const F32 factor = task->scale_factor;
  if (factor != 1.0f) {
    // One VU0 multiply of x, y and z by the factor in vf31.x; w stays the scale's.
    using namespace vu0;
    Load(vf16, &task->scale);
    MoveIn(vf31, factor);
    vf16.xyz = vf16 * vf31.x;
    Store(&task->scale, vf16);
  }
  const Ptr<TaskRecord> companion = task->linked_task;
  if (companion) {
    MoveQuad(&companion->position, &task->position);
    companion->scale_factor = factor;
    companion->lifetime = kCarriedFrames;
  }
  // The runner counts down before the update, so a lifetime of 1 here marks the last flying
  // update.
  if (task->segment_hit != 0 || task->lifetime != 1) return;
  if (task->impact_effect == 0) return;
  SpawnAtImpact(task, static_cast<i16>(task->impact_effect.Load()), &task->rotation, nullptr);
}

}  // namespace

void UpdateStretchingProjectile::Body(Ptr<TaskRecord> task) {
  const u16 age = task->sequence_tick;
  task->sequence_tick = static_cast<u16>(age + 1);
  if (task->spawn_flags & TaskRecord::kPlainSpawn) {
    StartTaskAreaEffect(task, &task->colour->x, 1, task->descriptor.Load()->light_strength);
  }
  VectorAdd(&task->rotation, &task->rotation, task->descriptor.Load()->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    HoldAngleInInterval(&task->rotation->x + axis, &StretchingAngleWraps[axis]);
  }
  const Ptr<LaunchParams> params = task->spawn_params.Load().As<LaunchParams>();
  // Compares the tick from before the increment, so a collision tick of 0 acts on the first
  // update.
  if (age == params->collision_tick) SetTaskCollision(task, kLaunchedCollision);
  if (task->flags & TaskRecord::kDying) {
    Collapse(task);
  } else {
    Stretch(task);
  }
}

// Contact kinds 1 and 3 get the task's own effect and others the target effects; the kill comes
// last because the spawns still read the task.
i32 ExplodeStretchingProjectile::Body(Ptr<TaskRecord> task, i32 detail) {
  if (task->impact_effect != 0) {
    SpawnAtImpact(task, static_cast<i16>(task->impact_effect.Load()), &task->rotation, nullptr);
  }
  if (detail == kTaskContact || detail == kEntityContact) {
    SpawnTaskEffect(task, 1);
  } else {
    SpawnTargetEffects(task);
  }
  return KillTaskWithLinked(task);
}

}  // namespace lifted
