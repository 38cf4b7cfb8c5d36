// The pulsing projectile: it flies and spins like a launched task, and its companion rides on it
// with a scale that pulses with the battle's frames; a hit spawns its impact effects.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D7FB8, PulsingAngleWraps, AngleInterval[3]);

constexpr i32 kLaunchedCollision = 1;
constexpr u16 kCarriedFrames = 3;
constexpr u32 kPulseFrames = 11;
constexpr i32 kEntityContact = 1, kTaskContact = 3;
constexpr i32 kContactEffect = 195;

}  // namespace

void UpdatePulsingProjectile::Body(Ptr<TaskRecord> task) {
  const u16 age = task->sequenceTick;
  const Ptr<TaskRecord> companion = task->linkedTask;
  const Ptr<LaunchParams> params = task->spawnParams.Load().As<LaunchParams>();
  task->sequenceTick = static_cast<u16>(age + 1);
  SetCompanionScale(task, companion);
  VectorAdd(&task->position, &task->position, &task->velocity);
  if (task->spawnFlags & TaskRecord::kPlainSpawn) {
    StartTaskAreaEffect(task, &task->colour->x, 1, task->descriptor.Load()->lightStrength);
  }
  VectorAdd(&task->rotation, &task->rotation, task->descriptor.Load()->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    HoldAngleInInterval(&task->rotation->x + axis, &PulsingAngleWraps[axis]);
  }
  if (params->collisionTick == age) SetTaskCollision(task, kLaunchedCollision);
  if (task->lifetime == 1) {
    KillTaskWithLinked(task);
    return;
  }
  const Ptr<TaskRecord> carried = task->linkedTask;
  if (!carried) return;
  MoveQuad(&carried->position, &task->position);
  carried->lifetime = kCarriedFrames;
  carried->scaleFactor = task->scaleFactor;
}

i32 ExplodeProjectile::Body(Ptr<TaskRecord> task, i32 detail) {
  if (detail == kTaskContact || detail == kEntityContact) {
    SpawnAtImpact(task, kContactEffect, &task->rotation, nullptr);
  } else {
    if (task->impactEffect != 0) {
      SpawnAtImpact(task, static_cast<i16>(task->impactEffect.Load()), &task->rotation, nullptr);
    }
    SpawnTargetEffects(task);
  }
  const Ptr<TaskRecord> companion = task->linkedTask;
  if (companion) {
    KillTask(companion, 0);
    task->linkedTask = nullptr;
    task->trailPrevious = nullptr;
  }
  return KillTask(task, 0);
}

// Between the companion's two scale keys in eleven steps, times the source's factor vector.
void SetCompanionScale::Body(Ptr<TaskRecord> source, Ptr<TaskRecord> companion) {
  if (!companion) return;
  const Ptr<TaskDescriptor> own = companion->descriptor;
  const Ptr<TaskDescriptor> source_descriptor = source->descriptor;
  if (!own || !source_descriptor) {
    VectorCopy(&companion->scale, &source->scale);
    return;
  }
  const u32 step = BattleFrameCounter % kPulseFrames;
  const F32 t = UnsignedToFloat(step) / 10.0f;
  Local<Vec4> pulse;
  VectorSubtract(pulse, &own->scaleMiddle, &own->scaleStart);
  VectorScale(pulse, pulse, t);
  VectorAdd(pulse, &own->scaleStart, pulse);
  VectorMultiply(&companion->scale, &source_descriptor->scaleEnd, pulse);
}

}  // namespace lifted
