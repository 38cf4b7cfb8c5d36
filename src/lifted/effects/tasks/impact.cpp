// The end of a launched task's flight: its impact effects, and the kill of the task together with
// the task linked to it.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"

namespace lifted {

namespace {

constexpr i32 kEntityContact = 1, kTaskContact = 3;
constexpr u8 kTargetContact = 0x01;  // of contact_mode
constexpr i32 kSparkEffect = 0xB, kHitFlashEffect = 0x128, kLargeTargetEffect = 0x129;

// What the target effects are given; only its word at +0x40 is set.
struct ImpactEffectOptions : Record {
  SIZE(0x50);
  FIELD(0x40, mode, i32);
};

}  // namespace

// Places the effect at impact_position, not at the task's current position, so that point must be
// set before the hit routine runs; ProcessTaskHits copies it from position for a latched contact.
Ptr<void> SpawnAtImpact(Ptr<TaskRecord> task, i32 id, Ptr<Vec4> rotation, Ptr<void> options) {
  const i8 side = task->side;
  const i8 owner = static_cast<i8>(task->owner.Load());
  return SpawnEffect(id, side, owner, nullptr, &task->impact_position, rotation, nullptr, nullptr,
                     static_cast<i32>(options.address));
}

void SpawnTargetEffects(Ptr<TaskRecord> task) {
  Local<ImpactEffectOptions> options;
  // A hit predicted by the segment cast while contact_mode is still 0 stops here and gets no
  // target effects.
  if (!(task->contact_mode & kTargetContact)) return;
  const i8 kind = static_cast<i8>(task->target_kind.Load());
  if (IsEntityRef50or51(kind, task->target_index) == 1) {
    options->mode = 1;
    SpawnAtImpact(task, kLargeTargetEffect, nullptr, options);
    return;
  }
  options->mode = 4;
  SpawnAtImpact(task, kSparkEffect, &task->rotation, options);
  // Both spawns share one options record, so mode has to be rewritten between them.
  options->mode = 1;
  SpawnAtImpact(task, kHitFlashEffect, &task->rotation, options);
}

void HandleLaunchedTaskImpact::Body(Ptr<TaskRecord> task, i32 contact_kind) {
  const Ptr<LaunchParams> params = task->spawn_params.Load().As<LaunchParams>();
  if (contact_kind == kEntityContact || contact_kind == kTaskContact) {
    const i16 id = params->hit_effect_id;
    // The id is signed: 0 or a negative value, such as 0xFFFF read as -1, selects SpawnTaskEffect
    // instead.
    if (id >= 1) {
      SpawnAtImpact(task, id, &task->rotation, nullptr);
    } else {
      SpawnTaskEffect(task, 0);
    }
  } else {
    SpawnImpactEffects(task);
  }
  // The kill comes last because the spawns above still read the task's side, owner, impact point
  // and rotation.
  KillTaskWithLinked(task);
}

void SpawnImpactEffects::Body(Ptr<TaskRecord> task) {
  if (task->impact_effect != 0) {
    SpawnAtImpact(task, static_cast<i16>(task->impact_effect.Load()), &task->rotation, nullptr);
  }
  // Runs even when impact_effect is 0, so a target contact still shows its own effects.
  SpawnTargetEffects(task);
}

i32 KillTaskWithLinked::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskRecord> linked = task->linked_task;
  if (linked) {
    KillTask(linked, 0);
    // Dropping the link keeps a second call from killing the linked task again.
    task->linked_task = nullptr;
    task->trail_previous = nullptr;
  }
  return KillTask(task, 0);
}

}  // namespace lifted
