// The attached-task effect: one task that moves and turns with the effect's matrix for as long as
// the task lives, and that an end request kills.
#include "lifted/effects/pool/matrix.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/task.h"

namespace lifted {

namespace {

constexpr i32 kKeepAlive = 2;

}  // namespace

GLOBAL(0x4D8660, AttachedTaskAngleOffset, F32);
GLOBAL(0x4D8664, AttachedTaskAnglePeriod, F32);

// Without a task the effect has nothing to run and ends at the next update.
void InitAttachedTaskEffect::Body(Ptr<EffectRecord> effect) {
  const u16 kind = effect->Definition()->task_kind;
  const Ptr<TaskRecord> task = SpawnTask(kind, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  if (!task) {
    effect->first_routine = nullptr;
    return;
  }
  AttachTaskObject(task, &effect->matrix);
  effect->lifetime = kKeepAlive;
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(UpdateAttachedTaskEffect.pc);
  effect->task = task;
}

// A task counts as living while its slot is in use, whichever task now holds the slot.
void UpdateAttachedTaskEffect::Body(Ptr<EffectRecord> effect) {
  const u16 request = effect->state;
  const Ptr<TaskRecord> task = effect->task;
  if (request != 0) {
    if (task && task->slot_number != 0) KillTask(task, 0);
    return;
  }
  if (!task || task->slot_number == 0) return;
  effect->lifetime = kKeepAlive;
  RefreshEffectMatrix(effect, {&AttachedTaskAngleOffset, &AttachedTaskAnglePeriod});
}

}  // namespace lifted
