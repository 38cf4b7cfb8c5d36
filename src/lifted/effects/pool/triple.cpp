// Tasks on the effect's own matrix, which the effect keeps up to date: up to three for as long as
// any of them lives, or four slots refilled in turn over a cycle of 32 updates until an end is
// requested.
#include "lifted/effects/pool/matrix.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/task.h"

namespace lifted {

namespace {

constexpr i32 kKeepAlive = 2, kTasks = 3;
constexpr i32 kCycle = 32, kWindow = 8, kSlots = 4, kWaitedSlots = 3, kKindShift = 14;

}  // namespace

GLOBAL(0x4D8640, AttachedTasksAngleOffset, F32);
GLOBAL(0x4D8644, AttachedTasksAnglePeriod, F32);
GLOBAL(0x4D8648, SlotCycleAngleOffset, F32);
GLOBAL(0x4D864C, SlotCycleAnglePeriod, F32);
GLOBAL(0x4D8650, SlotCycleSpacing, F32);  // along the matrix's z axis, from slot to slot
GLOBAL(0x4D8654, SlotCycleExtraDepth, F32);

// Only the first task has the definition's parameters, colour, side and owner; the others have
// nothing of the effect but its matrix.
void AttachedTasksEffectStart::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  const u16 first = definition->task_kind;
  if (first != 0) {
    const Ptr<TaskRecord> task =
        SpawnTask(first, Word(&definition->task_parameters), Word(effect), 0, 0, 0,
                  Word(&definition->task_colour), effect->side, effect->owner, 0);
    AttachTaskObject(task, &effect->matrix);
    effect->task_triple[0] = task;
  }
  for (i32 i = 0; i < 2; ++i) {
    const u16 kind = i == 0 ? definition->second_task_kind : definition->third_task_kind;
    if (kind == 0) continue;
    const Ptr<TaskRecord> task = SpawnTask(kind, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    AttachTaskObject(task, &effect->matrix);
    effect->task_triple[i + 1] = task;
  }
  effect->lifetime = kKeepAlive;
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(AttachedTasksEffectUpdate.pc);
  effect->second_routine = nullptr;
}

// A task counts as living while its slot is in use, whichever task holds it.
void AttachedTasksEffectUpdate::Body(Ptr<EffectRecord> effect) {
  bool living = false;
  for (i32 i = 0; i < kTasks && !living; ++i) {
    const Ptr<TaskRecord> task = effect->task_triple[i];
    living = task && task->slot_number != 0;
  }
  if (!living) return;
  RefreshEffectMatrix(effect, {&AttachedTasksAngleOffset, &AttachedTasksAnglePeriod});
  effect->lifetime = kKeepAlive;
}

// Without a node it ends at the next update; nothing is spawned yet.
void SlotCycleEffectStart::Body(Ptr<EffectRecord> effect) {
  if (!effect->attach) {
    effect->lifetime = 0;
    return;
  }
  effect->lifetime = kKeepAlive;
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(SlotCycleEffectUpdate.pc);
  effect->second_routine = nullptr;
}

// Each slot owns a window of 8 counts of the cycle, in which an empty slot gets a task of a random
// kind of the definition's run. Once an end is requested nothing is spawned, and the effect lives
// while one of the first three slots holds a living task; the fourth is not waited for.
void SlotCycleEffectUpdate::Body(Ptr<EffectRecord> effect) {
  RefreshEffectMatrix(effect, {&SlotCycleAngleOffset, &SlotCycleAnglePeriod});
  const Ptr<EffectDefinition> definition = effect->Definition();
  const i32 count = (effect->cycle_count + 1) % kCycle;
  effect->cycle_count = count;
  switch (effect->state) {
    case EffectRecord::kEndRequested:
      effect->lifetime = kKeepAlive;
      effect->state = EffectRecord::kEnding;
      return;
    case EffectRecord::kEnding:
      for (i32 i = 0; i < kWaitedSlots; ++i) {
        const Ptr<TaskRecord> task = effect->task_slots[i];
        if (task && task->slot_number != 0) {
          effect->lifetime = kKeepAlive;
          break;
        }
      }
      return;
    case EffectRecord::kRunning: break;
    default: return;
  }
  Local<Vec4> position;
  for (i32 i = 0; i < kSlots; ++i) {
    const Ptr<TaskRecord> held = effect->task_slots[i];
    if (held) {
      if (held->slot_number == 0) effect->task_slots[i] = nullptr;
      continue;
    }
    if (count < kWindow * i || count >= kWindow * i + kWindow) continue;
    const u16 kinds = definition->task_count;
    i32 k = 0;
    if (kinds != 0) k = Rem(RandomNext(), kinds << kKindShift) >> kKindShift;
    const Ptr<Vec4> at = &definition->task_colour;
    position->x = at->x;
    position->y = at->y;
    position->z = at->z + SlotCycleSpacing * ToFloat(i);
    position->w = 1.0f;
    if (at->x < 0.0f) position->z = position->z + SlotCycleExtraDepth;
    const Ptr<TaskRecord> task = SpawnTask(definition->task_kind + k, 0, 0,
                                           Word(Ptr<Vec4>(position)), 0, 0, Word(at), 0, 0, 0);
    if (task) AttachTaskObject(task, &effect->matrix);
    effect->task_slots[i] = task;
  }
  effect->lifetime = kKeepAlive;
}

}  // namespace lifted
