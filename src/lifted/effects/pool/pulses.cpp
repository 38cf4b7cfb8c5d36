// The collision pulse, whose pair of tasks sent apart hits by contact on two counted updates, and
// the task trail, which drops tasks behind its carrier in its last 49 frames.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/task.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr i32 kKeepAlive = 2, kTrailFrames = 49, kTrailTasks = 4;

Ptr<TaskRecord> SpawnAtEffect(Ptr<EffectRecord> effect, Ptr<EffectDefinition> definition, u16 kind,
                              Ptr<Vec4> position, Ptr<Vec4> angles) {
  return SpawnTask(kind, Word(&definition->task_parameters), 0, Word(position), Word(angles), 0, 0,
                   effect->side, effect->owner, Word(effect->damage.Load()));
}

}  // namespace

// The start task, the sound, the area effect and the child effect are not kept.
void CollisionPulseEffectStart::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  const u16 kind = definition->task_kind;
  if (kind != 0) SpawnAtEffect(effect, definition, kind, &effect->position, &effect->angles);
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(CollisionPulseEffectUpdate.pc);
  effect->lifetime = definition->count + 1;
  PlayEffectSound(effect, 1);
  StartEffectAreaEffect(effect);
  const u16 child = definition->unk06;
  if (child != 0) {
    SpawnEffect(child, effect->side, effect->owner, effect->damage, &effect->position,
                &effect->angles, nullptr, nullptr, 0);
  }
}

// Only the count ends it, and only while the first task of the pair lives: without it the effect
// stays. A task that took over the slot counts as the first task.
void CollisionPulseEffectUpdate::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  if (effect->type_word == definition->count) SpawnOpposedTaskPair(effect);
  const Ptr<TaskRecord> task = effect->task_pair[0];
  if (!task || task->slot_number == 0) {
    effect->lifetime = kKeepAlive;
  } else {
    const i32 count = effect->type_word;
    if (count == definition->contact_counts[0] || count == definition->contact_counts[1]) {
      EnableTaskContactHit(task);
      effect->lifetime = kKeepAlive;
    } else {
      SetTaskCollision(task, 0);
      if (count != definition->contact_counts[1] + 1) effect->lifetime = kKeepAlive;
    }
  }
  effect->type_word = effect->type_word + 1;
}

// The definition's count is both the lifetime and the trail's task kind.
void TaskTrailEffectStart::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  const Ptr<TaskRecord> carrier =
      SpawnAtEffect(effect, definition, definition->task_kind, &effect->position, &effect->angles);
  if (!carrier) return;
  effect->carrier = carrier;
  PlayEffectSound(effect, 0);
  effect->second_routine = nullptr;
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(TaskTrailEffectUpdate.pc);
  const u16 lifetime = definition->count;
  if (lifetime >= 2) effect->lifetime = lifetime;
}

// Wherever the carrier's slot is now, alive or not.
void TaskTrailEffectUpdate::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  const i32 left = effect->lifetime;
  const Ptr<TaskRecord> carrier = effect->carrier;
  if (left > kTrailFrames) return;
  for (i32 i = 0; i < kTrailTasks; ++i) {
    SpawnAtEffect(effect, definition, definition->count, &carrier->position, nullptr);
    const i32 sound = definition->sound;
    if (sound > 0) {
      PlaySoundEffectAt(sound, definition->sound_parameter, &carrier->position,
                        definition->sound_distance);
    }
  }
}

}  // namespace lifted
