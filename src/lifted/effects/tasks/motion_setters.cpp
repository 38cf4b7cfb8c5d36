// Small helpers of the task types: the default impact effect, acceleration along the flight, and
// the spin rate.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x44F380, DefaultTaskEffect, i16);
GLOBAL(0x44F384, SecondTaskEffect, i16);

}  // namespace

Ptr<void> SpawnTaskEffect::Body(Ptr<TaskRecord> task, i32 selector) {
  const i8 side = task->side;
  const i8 owner = static_cast<i8>(task->owner.Load());
  // A selector of 0 or below picks the default effect; KillMissileWithHitEffect passes 1 and so
  // gets the second.
  const i16 id = selector > 0 ? SecondTaskEffect.Load() : DefaultTaskEffect.Load();
  return SpawnEffect(id, side, owner, nullptr, &task->impact_position, &task->rotation, nullptr,
                     nullptr, 0);
}

void ApplyTaskAcceleration::Body(Ptr<TaskRecord> task) {
  if (!task) return;
  // The direction is taken from the current velocity first, so a turn written only to velocity is
  // kept when velocity is rebuilt below.
  VectorNormalize(&task->direction, &task->velocity);
  const F32 speed = task->speed + task->acceleration;
  // Braking stops at zero: speed 2 with acceleration -3 gives 0, where -1 would send the task
  // backwards along its direction.
  task->speed = speed < 0.0f ? F32(0.0f) : speed;
  VectorScale(&task->velocity, &task->direction, task->speed);
}

void SetTaskSpinRate::Body(Ptr<TaskRecord> task, F32 x, F32 y, F32 z) {
  task->spin_rate[0] = x;
  task->spin_rate[1] = y;
  task->spin_rate[2] = z;
}

}  // namespace lifted
