// Effects whose type routine does all their work, and the spawns at a pose that they use.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/task.h"

namespace lifted {

namespace {

constexpr i32 kRepeatedEffect = 11;
constexpr i32 kOneUpdate = 1;

void EndAtOnce(Ptr<EffectRecord> effect) {
  effect->first_routine = nullptr;
  effect->lifetime = kOneUpdate;
  effect->second_routine = nullptr;
}

}  // namespace

// Each copy starts from the record's position and rotation as they are at its spawn.
void SpawnEffectId11Repeated::Body(Ptr<EffectRecord> effect, i32 count) {
  if (count <= 0) return;
  for (i32 i = 0; i < count; ++i) {
    SpawnEffect(kRepeatedEffect, 0, 0, nullptr, &effect->position, &effect->angles, nullptr,
                nullptr, 0);
  }
}

// The task gets no side, owner, damage record or parameter block.
void BareTaskEffectStart::Body(Ptr<EffectRecord> effect) {
  SpawnTask(effect->Definition()->task_kind, 0, 0, Word(&effect->position), Word(&effect->angles),
            0, 0, 0, 0, 0);
  EndAtOnce(effect);
}

// The three kinds in order, then the child effect.
void TaskTriadEffectStart::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  SpawnTaskAtPose(definition->task_kind, &effect->position, &effect->angles);
  SpawnTaskAtPose(definition->second_task_kind, &effect->position, &effect->angles);
  SpawnTaskAtPose(definition->third_task_kind, &effect->position, &effect->angles);
  SpawnEffectAtPose(definition->unk06, &effect->position, &effect->angles);
  EndAtOnce(effect);
}

Ptr<TaskRecord> SpawnTaskAtPose::Body(i64 kind, Ptr<Vec4> position, Ptr<Vec4> rotation) {
  if (kind == 0) return nullptr;
  return SpawnTask(static_cast<i32>(kind), 0, 0, Word(position), Word(rotation), 0, 0, 0, 0, 0);
}

Ptr<void> SpawnEffectAtPose::Body(i64 id, Ptr<Vec4> position, Ptr<Vec4> rotation) {
  if (id == 0) return nullptr;
  return SpawnEffect(static_cast<i16>(id), 0, 0, nullptr, position, rotation, nullptr, nullptr, 0);
}

// The task has the definition's colour with full alpha and follows the effect's matrix.
void SpawnAttachedEffectTask::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  const u16 kind = definition->third_task_kind;
  if (kind == 0) return;
  const Ptr<TaskRecord> task =
      SpawnTask(kind, 0, 0, 0, 0, 0, Word(&definition->task_colour), 0, 0, 0);
  if (task) {
    task->colour->w = 128.0f;
    AttachTaskObject(task, &effect->matrix);
  }
  effect->task = task;
}

}  // namespace lifted
