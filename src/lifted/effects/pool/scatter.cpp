// The scatter effect, which spawns its tasks one at a time at random intervals ever wider around
// its position, and the chance effect, which may spawn a task on each of its updates.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using EffectRoutine = Fn<void(Ptr<EffectRecord>)>;

constexpr i32 kKeepAlive = 2;
constexpr i32 kDrawStep = 16384;  // one whole step of a draw shifted right by 14
constexpr i32 kChanceRange = 32768, kChanceBelow = 984;

// From 2 to n + 1 updates; no draw when n is 0.
i32 NextCountdown(Ptr<EffectDefinition> definition) {
  const u16 n = definition->count;
  if (n == 0) return 2;
  const i32 v = RandomNext();
  return ShiftRightSigned(Rem(v, n * kDrawStep), 14) + 2;
}

// One of -1.0, -0.5, 0.0, 0.5 and 1.0 from one draw.
F32 GridStep() {
  const i32 k = ShiftRightSigned(RandomNext() % (5 * kDrawStep), 14);
  return (ToFloat(k) - 2.0f) * 0.5f;
}

}  // namespace

// The first task lands on the effect's position; the rest come from the update.
void ScatterTaskEffectStart::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  effect->tasks_left = definition->task_count;
  const u16 child = definition->unk06;
  if (child != 0) {
    SpawnEffect(static_cast<i16>(child), effect->side, effect->owner, effect->damage,
                &effect->position, &effect->angles, nullptr, nullptr, 0);
  }
  bool more = false;
  if (effect->tasks_left > 0) {
    SpawnEffectTaskAt(effect, definition, &effect->position);
    effect->tasks_left -= 1;
    more = effect->tasks_left > 0;
  }
  if (more) {
    effect->first_routine = EffectRoutine(ScatterTaskEffectUpdate.pc);
    effect->lifetime = NextCountdown(definition);
    const F32 radius = definition->task_scale;
    effect->scatter_radius = radius;
    effect->scatter_step = radius * definition->spread;
  } else {
    effect->first_routine = nullptr;
    effect->lifetime = kKeepAlive;
  }
  effect->second_routine = nullptr;
  PlayEffectSound(effect, 1);
  StartEffectAreaEffect(effect);
}

// It acts on the update that sees its countdown at 1: one task at a random grid direction times
// the radius, which then grows by its increment, the increment by the growth factor.
void ScatterTaskEffectUpdate::Body(Ptr<EffectRecord> effect) {
  if (effect->lifetime != 1) return;
  Local<Vec4> point;
  point->x = GridStep();
  point->y = GridStep();
  point->z = GridStep();
  point->w = 1.0f;
  VectorNormalize(point, point);
  VectorScale(point, point, effect->scatter_radius);
  VectorAdd(point, point, &effect->position);
  const Ptr<EffectDefinition> definition = effect->Definition();
  SpawnEffectTaskAt(effect, definition, point);
  effect->tasks_left -= 1;
  if (effect->tasks_left <= 0) return;
  effect->lifetime = NextCountdown(definition);
  effect->scatter_radius = effect->scatter_radius + effect->scatter_step;
  effect->scatter_step = effect->scatter_step * definition->spread;
}

Ptr<TaskRecord> SpawnEffectTaskAt::Body(Ptr<EffectRecord> effect, Ptr<EffectDefinition> definition,
                                        Ptr<Vec4> position) {
  const Ptr<TaskRecord> task = SpawnTask(definition->task_kind, Word(&definition->task_parameters),
                                         0, Word(position), Word(&effect->angles), 0, 0,
                                         effect->side, effect->owner, Word(effect->damage.Load()));
  if (task) {
    const F32 scale = effect->scale->x;
    if (scale > 0.0f) SetTaskScale(task, scale);
  }
  return task;
}

void ChanceTaskEffectStart::Body(Ptr<EffectRecord> effect) {
  effect->first_routine = EffectRoutine(EmptyFunctionAt1B3CA0.pc);
  effect->lifetime = kKeepAlive;
  effect->second_routine = EffectRoutine(ChanceTaskEffectUpdate.pc);
}

// A chance of 984 in 32768 on each update; a spawn draws once more, unused.
void ChanceTaskEffectUpdate::Body(Ptr<EffectRecord> effect) {
  const i32 r = RandomNext() % kChanceRange;
  if (r >= kChanceBelow) return;
  Local<EffectSpawnBlock> block;
  MoveBlock(block, &effect->position, SizeOf<EffectSpawnBlock>());
  RandomNext();
  SpawnTask(effect->Definition()->task_kind, 0, 0, Word(&block->position), Word(&block->rotation),
            0, 0, 0, 0, 0);
}

}  // namespace lifted
