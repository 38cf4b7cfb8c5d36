// The effects of a projectile's hit at its hit point: the large-target effect for a mission entity
// of type 50 or 51, else the spark and the flash, turned as the task is.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/records.h"

namespace lifted {

namespace {

constexpr i32 kSparkEffect = 11, kHitFlashEffect = 296, kLargeTargetEffect = 297;
constexpr i32 kFixedSparkMode = 4;
constexpr u8 kStruckATarget = 0x01;  // of contact_mode

// What the target effects are given; only its word at +0x40 is set.
struct HitEffectOptions : Record {
  SIZE(0x50);
  FIELD(0x40, mode, i32);
};

Ptr<void> SpawnTargetDependentEffects(Ptr<TaskRecord> task, i32 spark_mode) {
  Local<HitEffectOptions> options;
  const i8 kind = static_cast<i8>(task->target_kind.Load());
  if (IsEntityRef50or51(kind, task->target_index) == 1) {
    options->mode = 1;
    return SpawnAtImpact(task, kLargeTargetEffect, nullptr, options);
  }
  options->mode = spark_mode;
  SpawnAtImpact(task, kSparkEffect, &task->rotation, options);
  options->mode = 1;
  return SpawnAtImpact(task, kHitFlashEffect, &task->rotation, options);
}

}  // namespace

Ptr<void> SpawnHitEffects::Body(Ptr<TaskRecord> task, i32 value) {
  return SpawnTargetDependentEffects(task, value);
}

Ptr<void> SpawnHitEffectsWithId::Body(Ptr<TaskRecord> task, i32 id) {
  Ptr<void> effect = SpawnAtImpact(task, static_cast<i16>(id), nullptr, nullptr);
  if (task->contact_mode & kStruckATarget)
    effect = SpawnTargetDependentEffects(task, kFixedSparkMode);
  return effect;
}

}  // namespace lifted
