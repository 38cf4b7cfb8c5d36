// The guided missiles: launched along their spread aim at a growing speed, steered at their
// target after a delay, trailing segments and dragging their attached task, and exploding at
// the end of their life.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u8 kGuidedFlag = 0x20;  // of flags
constexpr i32 kMissileCollision = 3;
constexpr u16 kCollisionOn = 0x0001;  // of type_flags
// Fly writes this into the attached task's lifetime on each frame, so that task is kept going only
// while the missile keeps renewing it.
constexpr u16 kAttachedFrames = 2;
constexpr u16 kTrailPeriod = 5;

using TaskStep = Fn<void(Ptr<TaskRecord>)>;

// There is no check here: a missile has to be spawned with a MissileParams record, since the init
// routines and Fly read through this pointer at once.
Ptr<MissileParams> ParamsOf(Ptr<TaskRecord> task) {
  return task->spawn_params.Load().As<MissileParams>();
}

void PlayLaunchSound(Ptr<TaskRecord> task, Ptr<MissileParams> params) {
  const i32 slot = PlaySoundEffectAtHeld(params->launch_sound, params->launch_sound_param,
                                         &task->position, params->launch_sound_distance);
  task->sound_slot = static_cast<u8>(slot);
}

void AimSpread(Ptr<TaskRecord> task, Ptr<MissileParams> params) {
  // The direction is first built from the spawn rotation, then spread in place, so the rotation
  // itself keeps the unspread aim.
  AnglesToDirection(&task->direction, &task->rotation);
  SpreadDirection(&task->direction, &task->direction, params->spread_a, params->spread_b);
}

// One frame of flight; variant A arms its collision once in it. The three variants are this with
// their own steering and orientation routines.
void Fly(Ptr<TaskRecord> task, TaskStep steer, TaskStep orient, bool arms) {
  const Ptr<MissileParams> params = ParamsOf(task);
  const u16 age = task->sequence_tick;
  task->sequence_tick = static_cast<u16>(age + 1);
  // The move uses the velocity stored by the previous frame; steering and speed changes made below
  // show in the position one frame later. The init routines set speed and direction but not
  // velocity, so the first move uses what the spawn left there.
  VectorAdd(&task->position, &task->position, &task->velocity);
  // The age compared is the tick before its increment: with a delay of 30, steering starts on the
  // frame that finds 30 in sequence_tick, and a delay of 0 steers from the start.
  if (age >= params->guidance_delay) steer(task);
  orient(task);
  if (age >= params->accel_delay) {
    task->speed = task->speed + params->acceleration;
    // The cap applies only once acceleration has begun. With speed 9.5, acceleration 1 and maximum
    // 10, the sum of 10.5 is cut to 10.
    if (task->speed > params->max_speed) task->speed = params->max_speed;
  }
  // Rebuilt from direction and speed after both may have changed, and before the trail segment,
  // whose drift is taken from this velocity.
  VectorScale(&task->velocity, &task->direction, task->speed);
  // The type_flags bit makes this happen once, although the age test stays true for the rest of
  // the flight.
  if (arms && !(task->type_flags & kCollisionOn) && age >= params->collision_delay) {
    SetTaskCollision(task, kMissileCollision);
    task->type_flags = static_cast<u16>(task->type_flags | kCollisionOn);
  }
  // The period is counted on the remaining lifetime, not the age: segments come at 20, 15, 10 and
  // so on, so the lifetime decides which frame gets the first one.
  if (task->lifetime % kTrailPeriod == 0) SpawnTrailSegment(task);
  const Ptr<TaskRecord> attached = task->attached_task;
  // Only the position follows the missile here. While no attached task is recorded, a spawn is
  // tried on each frame.
  if (attached) {
    attached->lifetime = kAttachedFrames;
    VectorCopy(&attached->position, &task->position);
  } else {
    task->attached_task = SpawnAttachedTask(task);
  }
  if (task->flags & TaskRecord::kDying) return;  // it explodes only once
  if (task->lifetime < 2) {
    // The explosion's effect is placed at impact_position, and no contact has supplied one when
    // the missile merely runs out of life, so it must be filled in first.
    VectorCopy(&task->impact_position, &task->position);
    ExplodeMissile(task);
  }
}

void SetMissileHit(Ptr<TaskRecord> task) {
  task->hit_routine = HandleMissileHit.As<void(Ptr<TaskRecord>, i32)>();
}

}  // namespace

void InitMissileA::Body(Ptr<TaskRecord> task) {
  const Ptr<MissileParams> params = ParamsOf(task);
  const u8 flags = task->flags;
  // SpawnTrailSegment takes a null link as the start of a trail: the first segment gets a zero
  // scale, and later ones stretch towards the segment before them.
  task->trail_link = nullptr;
  task->update_routine = UpdateMissileA;
  task->flags = static_cast<u8>(flags | kGuidedFlag);
  SetMissileHit(task);
  task->lifetime = params->lifetime;
  task->speed = params->launch_speed;
  task->attached_task = SpawnAttachedTask(task);
  PlayLaunchSound(task, params);
  AimSpread(task, params);
  const Ptr<ObjectRecord> target = task->spawn_target.Load().As<ObjectRecord>();
  if (target) GetObjectCenter(&task->target_point, target);
  const F32 factor = task->scale_factor;
  // A factor of 0 counts as none given, like 1, so it does not shrink the model to nothing. A
  // factor of 0.5 turns a scale of 2, 2, 2 into 1, 1, 1.
  if (factor == 1.0f || factor == 0.0f) return;
  // One VU0 multiply of x, y and z by the factor in vf31.x; w stays the scale's.
  using namespace vu0;
  Load(vf16, &task->scale);
  MoveIn(vf31, factor);
  vf16.xyz = vf16 * vf31.x;
  Store(&task->scale, vf16);
}

void UpdateMissileA::Body(Ptr<TaskRecord> task) {
  // Collision is armed in flight for this variant alone, because its init routine leaves it off; B
  // and C switch it on at launch.
  Fly(task, SteerLeadHomingTask, OrientLeadHomingTask, true);
}

void InitMissileB::Body(Ptr<TaskRecord> task) {
  const Ptr<MissileParams> params = ParamsOf(task);
  const u8 flags = task->flags;
  task->update_routine = UpdateMissileB;
  SetMissileHit(task);
  task->flags = static_cast<u8>(flags | kGuidedFlag);
  task->lifetime = params->lifetime;
  task->speed = params->launch_speed;
  SetTaskCollision(task, kMissileCollision);
  task->trail_link = nullptr;
  task->attached_task = SpawnAttachedTask(task);
  PlayLaunchSound(task, params);
  AimSpread(task, params);
  const Ptr<ObjectRecord> target = task->spawn_target.Load().As<ObjectRecord>();
  if (target) GetObjectCenter(&task->target_point, target);
}

void UpdateMissileB::Body(Ptr<TaskRecord> task) {
  Fly(task, SteerScatterHomingTask, OrientScatterHomingTask, false);
}

void InitMissileC::Body(Ptr<TaskRecord> task) {
  const Ptr<MissileParams> params = ParamsOf(task);
  task->update_routine = UpdateMissileC;
  task->lifetime = params->lifetime;
  SetMissileHit(task);
  task->speed = params->launch_speed;
  SetTaskCollision(task, kMissileCollision);
  task->trail_link = nullptr;
  task->attached_task = SpawnAttachedTask(task);
  PlayLaunchSound(task, params);
  // Unlike A and B, this variant neither sets the guided flag nor fills target_point at launch.
  AimSpread(task, params);
}

void UpdateMissileC::Body(Ptr<TaskRecord> task) {
  Fly(task, SteerSnapHomingTask, OrientSnapHomingTask, false);
}

}  // namespace lifted
