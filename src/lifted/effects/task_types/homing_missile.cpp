// The homing missile: launched along a spread heading at a speed that grows to its top speed, it
// steers at its target after a delay, drags its trail, plays a sound that follows it and explodes
// at the end of its life or when it hits.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Flies a task by a fixed order in each update: move, steer, orient, accelerate, then set the
// velocity for the next move. The steering is shared through SteerWithLead, and a separate trail
// task is kept in attached_task and carried along. A hit and the end of life both lead to
// ExplodeHomingMissile, which spawns the effects and kills the missile with its trail.
constexpr u8 kGuidedFlag = 0x20;  // of flags
constexpr i32 kMissileCollision = 3;
constexpr i32 kTrailKind = 0x20;
constexpr u16 kTrailLifetime = 2;
constexpr i32 kExplosionEffect = 25;

Ptr<MissileParams> ParamsOf(Ptr<TaskRecord> task) {
  return task->spawn_params.Load().As<MissileParams>();
}

}  // namespace

void InitHomingMissileTask::Body(Ptr<TaskRecord> task) {
  const Ptr<MissileParams> params = ParamsOf(task);
  task->update_routine = UpdateHomingMissileTask;
  task->hit_routine = HomingMissileHit.As<void(Ptr<TaskRecord>, i32)>();
  task->flags = static_cast<u8>(task->flags | kGuidedFlag);
  task->lifetime = params->lifetime;
  task->speed = params->launch_speed;
  SetTaskCollision(task, kMissileCollision);
  task->trail_link = nullptr;
  task->attached_task = SpawnMissileTrail(task);
  const i32 slot = PlaySoundEffectAtHeld(params->launch_sound, params->launch_sound_param,
                                         &task->position, params->launch_sound_distance);
  task->sound_slot = static_cast<u8>(slot);
  AnglesToDirection(&task->direction, &task->rotation);
  SpreadDirection(&task->direction, &task->direction, params->spread_a, params->spread_b);
  const Ptr<ObjectRecord> target = task->spawn_target.Load().As<ObjectRecord>();
  // SteerWithLead subtracts this point from the target's centre to get its movement, so it needs a
  // value before the first steering.
  if (target) GetObjectCenter(&task->target_point, target);
}

// The steering is that of the lead-homing task with the missile's own constants.
void UpdateHomingMissileTask::Body(Ptr<TaskRecord> task) {
  const Ptr<MissileParams> params = ParamsOf(task);
  const u16 age = task->sequence_tick;
  task->sequence_tick = static_cast<u16>(age + 1);
  // This is the velocity set at the end of the previous update; a turn made below shows in the
  // position one update later.
  VectorAdd(&task->position, &task->position, &task->velocity);
  if (age >= params->guidance_delay) {
    SteerWithLead(task, {false, MissileSearchWindow, MissileWobble});
  }
  OrientAlongDirection(task);
  if (age >= params->accel_delay) {
    task->speed = task->speed + params->acceleration;
    // From speed 4 with acceleration 0.5 and a top speed of 4.8, the missile goes to 4.5 and then
    // stays at 4.8.
    if (task->speed > params->max_speed) task->speed = params->max_speed;
  }
  VectorScale(&task->velocity, &task->direction, task->speed);
  const Ptr<TaskRecord> trail = task->attached_task;
  if (trail) {
    // Renewed on each update, so the trail does not run out while the missile carries it.
    trail->lifetime = kTrailLifetime;
    VectorCopy(&trail->position, &task->position);
    VectorCopy(&trail->rotation, &task->rotation);
    SetCompanionScale(task, trail);
  } else {
    // Without a trail, a new one is requested on each update until a spawn succeeds.
    task->attached_task = SpawnMissileTrail(task);
  }
  if (task->flags & TaskRecord::kDying) return;
  if (task->lifetime < 2) {
    // The explosion is placed at the impact position, which no hit has filled in when the lifetime
    // runs out.
    VectorCopy(&task->impact_position, &task->position);
    ExplodeHomingMissile(task);
  }
}

Ptr<TaskRecord> SpawnMissileTrail::Body(Ptr<TaskRecord> task) {
  return SpawnTask(kTrailKind, 0, 0, Word(&task->position), Word(&task->rotation), 0, 0, 0, 0, 0);
}

// The hit kind passed by the caller is not used: each kind explodes the missile.
i32 HomingMissileHit::Body(Ptr<TaskRecord> task) { return ExplodeHomingMissile(task); }

i32 ExplodeHomingMissile::Body(Ptr<TaskRecord> task) {
  // The effects are spawned from the task's record, so they come before the kill.
  SpawnAtImpact(task, kExplosionEffect, nullptr, nullptr);
  SpawnTargetEffects(task);
  return KillTaskAndAttached(task);
}

}  // namespace lifted
