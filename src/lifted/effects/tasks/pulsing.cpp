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
// Eleven steps, 0 to 10, which divided by 10 reach both ends of the pulse, 0.0 and 1.0.
constexpr u32 kPulseFrames = 11;
constexpr i32 kEntityContact = 1, kTaskContact = 3;
constexpr i32 kContactEffect = 195;

}  // namespace

void UpdatePulsingProjectile::Body(Ptr<TaskRecord> task) {
  const u16 age = task->sequence_tick;
  const Ptr<TaskRecord> companion = task->linked_task;
  const Ptr<LaunchParams> params = task->spawn_params.Load().As<LaunchParams>();
  task->sequence_tick = static_cast<u16>(age + 1);
  SetCompanionScale(task, companion);
  VectorAdd(&task->position, &task->position, &task->velocity);
  if (task->spawn_flags & TaskRecord::kPlainSpawn) {
    StartTaskAreaEffect(task, &task->colour->x, 1, task->descriptor.Load()->light_strength);
  }
  VectorAdd(&task->rotation, &task->rotation, task->descriptor.Load()->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    // Steps through x, y and z as neighbouring floats, each with its own interval; w is not
    // wrapped.
    HoldAngleInInterval(&task->rotation->x + axis, &PulsingAngleWraps[axis]);
  }
  // An equality test on the tick before its increment, so collision is switched on in a single
  // frame and not set again afterwards.
  if (params->collision_tick == age) SetTaskCollision(task, kLaunchedCollision);
  // Running out of life ends the pair without impact effects, and returns before the companion's
  // lifetime is renewed.
  if (task->lifetime == 1) {
    KillTaskWithLinked(task);
    return;
  }
  // The link is read again here, so a change made to it by the calls above is respected.
  const Ptr<TaskRecord> carried = task->linked_task;
  if (!carried) return;
  MoveQuad(&carried->position, &task->position);
  carried->lifetime = kCarriedFrames;
  carried->scale_factor = task->scale_factor;
}

i32 ExplodeProjectile::Body(Ptr<TaskRecord> task, i32 detail) {
  // Contacts 1 and 3 get the one fixed effect; any other hit gets the task's own impact effect, if
  // it has one, and the target effects.
  if (detail == kTaskContact || detail == kEntityContact) {
    SpawnAtImpact(task, kContactEffect, &task->rotation, nullptr);
  } else {
    if (task->impact_effect != 0) {
      SpawnAtImpact(task, static_cast<i16>(task->impact_effect.Load()), &task->rotation, nullptr);
    }
    SpawnTargetEffects(task);
  }
  const Ptr<TaskRecord> companion = task->linked_task;
  if (companion) {
    KillTask(companion, 0);
    // KillTask only places a request, so the link is dropped at once to keep a later update from
    // renewing the companion's lifetime.
    task->linked_task = nullptr;
    task->trail_previous = nullptr;
  }
  return KillTask(task, 0);
}

// Between the companion's two scale keys in eleven steps, times the source's factor vector.
void SetCompanionScale::Body(Ptr<TaskRecord> source, Ptr<TaskRecord> companion) {
  if (!companion) return;
  const Ptr<TaskDescriptor> own = companion->descriptor;
  const Ptr<TaskDescriptor> source_descriptor = source->descriptor;
  // The pulse needs the keys of one descriptor and the factor of the other; lacking either, the
  // companion simply takes the source's scale.
  if (!own || !source_descriptor) {
    VectorCopy(&companion->scale, &source->scale);
    return;
  }
  // The step comes from the shared battle counter, not the task's age, so all companions pulse in
  // phase. After step 10 the scale jumps back to the start key.
  const u32 step = BattleFrameCounter % kPulseFrames;
  const F32 t = UnsignedToFloat(step) / 10.0f;
  Local<Vec4> pulse;
  VectorSubtract(pulse, &own->scale_middle, &own->scale_start);
  VectorScale(pulse, pulse, t);
  // With start 1, middle 3 and step 5, t is 0.5 and the pulse 1 + 2 * 0.5 = 2; a source factor of
  // 0.5 then gives a scale of 1.
  VectorAdd(pulse, &own->scale_start, pulse);
  VectorMultiply(&companion->scale, &source_descriptor->scale_end, pulse);
}

}  // namespace lifted
