// The phased task: one task on the effect's matrix that fades in, is launched along the effect
// with its collision on for a while, starting the child effect whenever it hits, and fades out.
#include "lifted/effects/pool/matrix.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/task.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kPhaseUpdates = 30;
constexpr i32 kFadeEnd = 6, kCollisionOn = 6, kActiveEnd = 21, kCollisionOff = 22, kFadeOut = 23;
constexpr F32 kFadeSteps = 5.0f, kFullAlpha = 128.0f;
constexpr u8 kHitMode = 3, kHitSide = 1, kActive = 1;
constexpr u16 kTaskFrames = 2;

struct ScaleFrame : Record {
  SIZE(0x10);
  FIELD(0x0, scale, Vec4);
};

// The effect's scale toward the kind's full size, and the task's alpha toward full.
void Fade(Ptr<EffectRecord> effect, Ptr<TaskRecord> task, Ptr<TaskDescriptor> kind, F32 factor) {
  effect->scale->x = factor * kind->scale_end->x;
  effect->scale->y = factor * kind->scale_end->y;
  effect->scale->z = factor * kind->scale_end->z;
  task->colour->w = factor * kFullAlpha;
}

}  // namespace

GLOBAL(0x4D8658, PhasedTaskAngleOffset, F32);
GLOBAL(0x4D865C, PhasedTaskAnglePeriod, F32);

// The task starts with no size; without one the effect ends at the next update.
void PhasedTaskEffectStart::Body(Ptr<EffectRecord> effect) {
  Local<ScaleFrame> frame;
  frame->scale->Set(0.0f, 0.0f, 0.0f, 1.0f);
  const Ptr<TaskRecord> task =
      SpawnTask(effect->Definition()->task_kind, 0, 0, 0, 0, Word(&frame->scale), 0, effect->side,
                effect->owner, Word(effect->damage.Load()));
  if (!task) {
    effect->first_routine = nullptr;
    return;
  }
  AttachTaskMatrix(task, &effect->matrix);
  effect->lifetime = kPhaseUpdates;
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(PhasedTaskEffectUpdate.pc);
  effect->task = task;
  effect->task_stamp = task->spawn_frame;
}

// The effect keeps its task by address. A task whose slot was freed, or taken by a task of a later
// allocation, is no longer its own: the effect then leaves it alone and runs out.
void PhasedTaskEffectUpdate::Body(Ptr<EffectRecord> effect) {
  const Ptr<TaskRecord> task = effect->task;
  if (!task) return;
  if (task->slot_number == 0 || task->spawn_frame != effect->task_stamp) return;
  RefreshEffectMatrix(effect, {&PhasedTaskAngleOffset, &PhasedTaskAnglePeriod});
  const Ptr<EffectDefinition> definition = effect->Definition();
  const Ptr<TaskDescriptor> kind = task->descriptor;
  const i32 n = effect->count_word;
  const u32 step = static_cast<u32>(n);
  if (n < kFadeEnd) {
    if (definition->task_scale > 0.0f) {
      Fade(effect, task, kind, ToFloat(n) / kFadeSteps);
    } else {
      effect->scale->x = 0.0f;
      effect->scale->y = 0.0f;
      effect->scale->z = 0.0f;
      task->colour->w = 0.0f;
    }
  } else if (n == kCollisionOn) {
    task->collision_mode = kHitMode;
    task->side = kHitSide;
    task->collision_active = kActive;
    task->owner = static_cast<u8>(effect->owner.Load());
    task->speed = definition->spread;
    AimTaskAlongEffect(effect, task);
  } else if (step - (kCollisionOn + 1) <= kActiveEnd - (kCollisionOn + 1)) {
    AimTaskAlongEffect(effect, task);
    if (task->contact_mode != 0) {
      SpawnEffect(static_cast<i16>(definition->unk06.Load()), task->side,
                  static_cast<i8>(task->owner.Load()), nullptr, &task->position, nullptr, nullptr,
                  nullptr, 0);
    }
  } else if (n == kCollisionOff) {
    task->collision_mode = 0;
    task->contact_mode = 0;
    task->side = 0;
    task->owner = 0;
  } else if (step >= static_cast<u32>(kFadeOut)) {
    if (definition->task_scale > 0.0f) {
      Fade(effect, task, kind, 1.0f - ToFloat(n - kFadeOut) / kFadeSteps);
    }
  }
  task->lifetime = kTaskFrames;
  effect->count_word = n + 1;
}

// Along the matrix's reversed direction row, from its translation, at the task's speed.
void AimTaskAlongEffect::Body(Ptr<EffectRecord> effect, Ptr<TaskRecord> task) {
  VectorCopy(&task->position, &effect->matrix->translation);
  Vu0VectorNormalize(&task->direction, &effect->matrix->rows[2]);
  VectorScale(&task->direction, &task->direction, -1.0f);
  task->direction->w = 1.0f;
  VectorScale(&task->velocity, &task->direction, task->speed);
}

}  // namespace lifted
