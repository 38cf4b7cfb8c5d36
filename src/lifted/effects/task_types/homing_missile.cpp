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

constexpr u8 kGuidedFlag = 0x20;  // of flags
constexpr i32 kMissileCollision = 3;
constexpr i32 kTrailKind = 0x20;
constexpr u16 kTrailLifetime = 2;
constexpr i32 kExplosionEffect = 25;

Ptr<MissileParams> ParamsOf(Ptr<TaskRecord> task) {
  return task->spawnParams.Load().As<MissileParams>();
}

}  // namespace

void InitHomingMissileTask::Body(Ptr<TaskRecord> task) {
  const Ptr<MissileParams> params = ParamsOf(task);
  task->updateRoutine = UpdateHomingMissileTask;
  task->hitRoutine = HomingMissileHit.As<void(Ptr<TaskRecord>, i32)>();
  task->flags = static_cast<u8>(task->flags | kGuidedFlag);
  task->lifetime = params->lifetime;
  task->speed = params->launchSpeed;
  SetTaskCollision(task, kMissileCollision);
  task->trailLink = nullptr;
  task->attachedTask = SpawnMissileTrail(task);
  const i32 slot = PlaySoundEffectAtHeld(params->launchSound, params->launchSoundParam,
                                         &task->position, params->launchSoundDistance);
  task->soundSlot = static_cast<u8>(slot);
  AnglesToDirection(&task->direction, &task->rotation);
  SpreadDirection(&task->direction, &task->direction, params->spreadA, params->spreadB);
  const Ptr<ObjectRecord> target = task->spawnTarget.Load().As<ObjectRecord>();
  if (target) GetObjectCenter(&task->targetPoint, target);
}

// The steering is that of the lead-homing task with the missile's own constants.
void UpdateHomingMissileTask::Body(Ptr<TaskRecord> task) {
  const Ptr<MissileParams> params = ParamsOf(task);
  const u16 age = task->sequenceTick;
  task->sequenceTick = static_cast<u16>(age + 1);
  VectorAdd(&task->position, &task->position, &task->velocity);
  if (age >= params->guidanceDelay) {
    SteerWithLead(task, {false, MissileSearchWindow, MissileWobble});
  }
  OrientAlongDirection(task);
  if (age >= params->accelDelay) {
    task->speed = task->speed + params->acceleration;
    if (task->speed > params->maxSpeed) task->speed = params->maxSpeed;
  }
  VectorScale(&task->velocity, &task->direction, task->speed);
  const Ptr<TaskRecord> trail = task->attachedTask;
  if (trail) {
    trail->lifetime = kTrailLifetime;
    VectorCopy(&trail->position, &task->position);
    VectorCopy(&trail->rotation, &task->rotation);
    SetCompanionScale(task, trail);
  } else {
    task->attachedTask = SpawnMissileTrail(task);
  }
  if (task->flags & TaskRecord::kDying) return;
  if (task->lifetime < 2) {
    VectorCopy(&task->impactPosition, &task->position);
    ExplodeHomingMissile(task);
  }
}

Ptr<TaskRecord> SpawnMissileTrail::Body(Ptr<TaskRecord> task) {
  return SpawnTask(kTrailKind, 0, 0, Word(&task->position), Word(&task->rotation), 0, 0, 0, 0, 0);
}

i32 HomingMissileHit::Body(Ptr<TaskRecord> task) { return ExplodeHomingMissile(task); }

i32 ExplodeHomingMissile::Body(Ptr<TaskRecord> task) {
  SpawnAtImpact(task, kExplosionEffect, nullptr, nullptr);
  SpawnTargetEffects(task);
  return KillTaskAndAttached(task);
}

}  // namespace lifted
