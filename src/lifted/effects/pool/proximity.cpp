// The proximity burst: a carrier task that splits into four, turned apart, once it is near its
// target on the effect's last update, and waits update by update until it is.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kKeepAlive = 2, kVariants = 2, kSplits = 4;

using DistanceRoutine = Fn<F32(Ptr<Vec4> from, Ptr<Vec4> to)>;

// The bounds of a split task's x and y angles, with the step taken off above and added below.
struct SplitAngleBounds : Record {
  SIZE(0x20);
  FIELD(0x00, x_upper, F32);
  FIELD(0x04, x_step_down, F32);
  FIELD(0x08, x_lower, F32);
  FIELD(0x0C, x_step_up, F32);
  FIELD(0x10, y_upper, F32);
  FIELD(0x14, y_step_down, F32);
  FIELD(0x18, y_lower, F32);
  FIELD(0x1C, y_step_up, F32);
};

// The loops have no limit of their own: the steps move the angle toward its bounds.
F32 IntoBounds(F32 angle, Ptr<F32> upper, Ptr<F32> down, Ptr<F32> lower, Ptr<F32> up) {
  while (angle > *upper) {
    LoopHead();
    angle = angle - *down;
  }
  while (angle < *lower) {
    LoopHead();
    angle = angle + *up;
  }
  return angle;
}

// Of a split task: the step counter at +0x22 of its parameter block.
struct SplitParameters : Record {
  FIELD(0x22, first_step, u16);
};

}  // namespace

GLOBAL(0x45D4B0, SplitAngleOffsets, Vec4[kVariants * kSplits]);
GLOBAL(0x4D85E8, ProximitySplitBounds, SplitAngleBounds);
GLOBAL(0x4D9708, SplitSpeedFactors, F32[kVariants]);
GLOBAL(0x4D9710, ProximityDistanceRoutines, DistanceRoutine[kVariants]);

// The carrier is given the target as its object; without a carrier nothing is set up.
i32 ProximityBurstEffectStart::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  const Ptr<TaskRecord> carrier = SpawnTask(
      definition->task_kind, Word(&definition->task_parameters),
      static_cast<i32>(effect->spawn_word), Word(&effect->position), Word(&effect->angles), 0, 0,
      effect->side, effect->owner, Word(effect->damage.Load()));
  if (!carrier) return 0;
  effect->carrier = carrier;
  PlayEffectSound(effect, 0);
  effect->second_routine = nullptr;
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(ProximityBurstEffectUpdate.pc);
  const u16 lifetime = definition->count;
  effect->lifetime = lifetime >= 2 ? lifetime : 2;
  return effect->lifetime;
}

// The carrier ends the effect when it is gone; a carrier out of range on the last update holds it
// for one more.
void ProximityBurstEffectUpdate::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  const Ptr<TaskRecord> carrier = effect->carrier;
  const Ptr<ObjectRecord> target(effect->spawn_word);
  if (carrier->slot_number == 0) {
    effect->lifetime = 0;
    return;
  }
  if (!target) return;
  const u16 variant_field = definition->third_task_kind;
  const i32 variant = variant_field < kVariants ? variant_field : 0;
  Local<Vec4> centre;
  GetObjectCenter(centre, target);
  const DistanceRoutine measure = ProximityDistanceRoutines[variant];
  F32 distance = 0.0f;
  if (measure) distance = measure(centre, &carrier->position);
  if (!(definition->spread > distance)) {
    if (effect->lifetime <= 1) effect->lifetime = kKeepAlive;
    return;
  }
  if (effect->lifetime > 1) return;
  const Ptr<SplitAngleBounds> b = &ProximitySplitBounds;
  Local<Vec4> angles;
  for (i32 i = 0; i < kSplits; ++i) {
    VectorCopy(angles, &carrier->rotation);
    VectorAdd(angles, angles, &SplitAngleOffsets[variant * kSplits + i]);
    angles->x = IntoBounds(angles->x, &b->x_upper, &b->x_step_down, &b->x_lower, &b->x_step_up);
    angles->y = IntoBounds(angles->y, &b->y_upper, &b->y_step_down, &b->y_lower, &b->y_step_up);
    const Ptr<TaskRecord> split = SpawnTask(
        definition->second_task_kind, Word(&definition->task_parameters),
        static_cast<i32>(effect->spawn_word), Word(&carrier->position), Word(Ptr<Vec4>(angles)), 0,
        0, effect->side, effect->owner, Word(effect->damage.Load()));
    if (split) {
      split->speed = SplitSpeedFactors[variant] * carrier->speed;
      split->sequence_tick = split->spawn_params.Load().As<SplitParameters>()->first_step;
    }
  }
  KillTask(carrier, 0);
}

}  // namespace lifted
