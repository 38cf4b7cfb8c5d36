// Effects whose whole work is one task: the task holder, which ends its task on request, and the
// drifting task, which moves its task by two random steps on every update.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/task.h"

namespace lifted {

namespace {

constexpr i32 kKeepAlive = 2;
constexpr F32 kFractionStep = F32::FromBits(0x37800000);  // 1 / 65536

}  // namespace

F32 RandomFraction() {
  return UnsignedToFloat(static_cast<u32>(RandomNext()) & 0xFFFF) * kFractionStep;
}

i32 TaskHolderEffectStart::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  const Ptr<TaskRecord> task = SpawnTask(definition->task_kind, 0, 0, Word(&effect->position),
                                         Word(&effect->angles), Word(&effect->scale), 0, 0, 0, 0);
  effect->task = task;
  effect->first_routine = task ? Fn<void(Ptr<EffectRecord>)>(TaskHolderEffectUpdate.pc) : nullptr;
  effect->lifetime = kKeepAlive;
  return kKeepAlive;
}

// While running it lives as long as its task; an end request kills a task that still lives.
void TaskHolderEffectUpdate::Body(Ptr<EffectRecord> effect) {
  const Ptr<TaskRecord> task = effect->task;
  if (!task) return;
  const u16 state = effect->state;
  if (state == EffectRecord::kEndRequested) {
    if (task->slot_number != 0) KillTask(task, 0);
    effect->lifetime = kKeepAlive;
    effect->state = EffectRecord::kEnding;
  } else if (state == EffectRecord::kRunning) {
    if (task->slot_number != 0) effect->lifetime = kKeepAlive;
  }
}

// The steps are drawn y first, then x, each a fraction of the task parameters' maximum.
void DriftingTaskEffectStart::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  const u16 kind = definition->task_kind;
  if (kind == 0) return;
  const Ptr<TaskRecord> task =
      SpawnTask(kind, Word(&definition->task_parameters), 0, Word(&effect->position),
                Word(&effect->angles), 0, Word(&CurrentMission.Load()->drift_colour), 0, 0, 0);
  if (!task) return;
  const Ptr<F32> maxima = task->spawn_params.Load().As<F32>();
  if (!maxima) return;
  effect->task = task;
  const F32 y_fraction = RandomFraction();
  effect->drift[0] = maxima[1] * y_fraction;
  const F32 x_fraction = RandomFraction();
  effect->lifetime = kKeepAlive;
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(DriftingTaskEffectUpdate.pc);
  effect->second_routine = nullptr;
  effect->drift[1] = maxima[3] * x_fraction;
  const F32 scale = definition->task_scale;
  if (scale > 0.0f) SetTaskScale(task, scale);
}

// It ignores end requests and ends with its task.
void DriftingTaskEffectUpdate::Body(Ptr<EffectRecord> effect) {
  const Ptr<TaskRecord> task = effect->task;
  if (!task) return;
  if (task->slot_number == 0) return;
  effect->lifetime = kKeepAlive;
  task->position->y = task->position->y - effect->drift[0];
  task->position->x = task->position->x - effect->drift[1];
}

}  // namespace lifted
