// The effect types that spawn their tasks in one go: bursts of one kind with up to two further
// tasks, the pair spawned on each update, the spray of random directions, and the burst whose two
// further tasks hang from the effect's matrix.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/matrix.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using EffectRoutine = Fn<void(Ptr<EffectRecord>)>;

constexpr i32 kBurstLifetime = 1, kKeepAlive = 2;

// The two further kinds of a definition, in the order the types try them.
u16 FurtherKind(Ptr<EffectDefinition> definition, i32 i) {
  return i == 0 ? definition->second_task_kind : definition->third_task_kind;
}

// Each further kind is tried on its own, at the effect's position; the tasks are not kept.
void SpawnFurtherTasks(Ptr<EffectRecord> effect, Ptr<Vec4> rotation) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  for (i32 i = 0; i < 2; ++i) {
    const u16 kind = FurtherKind(definition, i);
    if (kind != 0) SpawnTask(kind, 0, 0, Word(&effect->position), Word(rotation), 0, 0, 0, 0, 0);
  }
}

// One task of a burst: the side, owner and damage record are the effect's, read for every task.
Ptr<TaskRecord> SpawnBurstTask(Ptr<EffectRecord> effect, i32 target, Ptr<Vec4> rotation) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  return SpawnTask(definition->task_kind, Word(&definition->task_parameters), target,
                   Word(&effect->position), Word(rotation), 0, 0, effect->side, effect->owner,
                   Word(effect->damage.Load()));
}

void ScaleBurstTask(Ptr<EffectDefinition> definition, Ptr<TaskRecord> task) {
  if (!task) return;
  const F32 scale = definition->task_scale;
  if (scale > 0.0f) SetTaskScale(task, scale);
}

// Stepped down while above the upper bound, then up while below the lower one. A step that no
// longer changes the angle ends its loop, which otherwise would never end.
F32 WrapBurstAngle(F32 angle, Ptr<F32> upper, Ptr<F32> down, Ptr<F32> lower, Ptr<F32> up) {
  while (angle > *upper) {
    const F32 next = angle - *down;
    if (next == angle) break;
    angle = next;
  }
  while (angle < *lower) {
    const F32 next = angle + *up;
    if (next == angle) break;
    angle = next;
  }
  return angle;
}

// The two further tasks start at the task system's defaults and follow the effect's matrix; a
// kind of 0 leaves its word as the new record has it.
void SpawnAttachedTasks(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  for (i32 i = 0; i < 2; ++i) {
    const u16 kind = FurtherKind(definition, i);
    if (kind == 0) continue;
    const Ptr<TaskRecord> task = SpawnTask(kind, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (task) AttachTaskObject(task, &effect->matrix);
    effect->kept_tasks[i] = task;
  }
}

bool Lives(Ptr<TaskRecord> task) { return task && task->slot_number != 0; }

void EndAfterOneUpdate(Ptr<EffectRecord> effect) {
  effect->first_routine = nullptr;
  effect->lifetime = kBurstLifetime;
  effect->second_routine = nullptr;
}

}  // namespace

GLOBAL(0x4D853C, AttachedBurstAngleOffset, F32);
GLOBAL(0x4D8540, AttachedBurstAnglePeriod, F32);
GLOBAL(0x4D8544, BurstAngleXUpper, F32);
GLOBAL(0x4D8548, BurstAngleXDown, F32);
GLOBAL(0x4D854C, BurstAngleXLower, F32);
GLOBAL(0x4D8550, BurstAngleXUp, F32);
GLOBAL(0x4D8554, BurstAngleYUpper, F32);
GLOBAL(0x4D8558, BurstAngleYDown, F32);
GLOBAL(0x4D855C, BurstAngleYLower, F32);
GLOBAL(0x4D8560, BurstAngleYUp, F32);
GLOBAL(0x4D8564, SplitAngleOffset, F32);
GLOBAL(0x4D8568, SplitAnglePeriod, F32);
GLOBAL(0x4D856C, SplitSpreadFactor, F32);
GLOBAL(0x4D8718, RandomAngleConstants, F32[9]);

// Its burst tasks keep the spawn word and are scaled; it keeps none of them.
i32 TaskBurstEffectStart::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  if (definition->task_kind != 0) {
    const u16 count = definition->task_count;
    for (i32 i = 0; i < count; ++i) {
      const Ptr<TaskRecord> task =
          SpawnBurstTask(effect, static_cast<i32>(effect->spawn_word.Load()), &effect->angles);
      ScaleBurstTask(definition, task);
    }
  }
  SpawnFurtherTasks(effect, &effect->angles);
  PlayEffectSound(effect, 0);
  EndAfterOneUpdate(effect);
  return kBurstLifetime;
}

void TaskPairEffectStart::Body(Ptr<EffectRecord> effect) {
  effect->lifetime = kKeepAlive;
  effect->first_routine = EffectRoutine(TaskPairEffectUpdate.pc);
  effect->second_routine = nullptr;
}

// It reads no state and leaves the lifetime alone: it runs on as many updates as its spawn gave.
void TaskPairEffectUpdate::Body(Ptr<EffectRecord> effect) { SpawnFurtherTasks(effect, nullptr); }

// The count is the spawner's when it passed a block, else the definition's.
i32 TaskSprayEffectStart::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectSpawnBlock> block(effect->spawn_word);
  const Ptr<EffectDefinition> definition = effect->Definition();
  effect->tasks_left = block ? static_cast<i32>(block->first_word.Load())
                             : static_cast<i32>(definition->task_count.Load());
  SpawnTaskSpray(effect);
  effect->first_routine = nullptr;
  effect->lifetime = kKeepAlive;
  effect->second_routine = nullptr;
  return kKeepAlive;
}

// Two draws, x then y, each brought back between its bounds. The game stores an angle again only
// when a wrap stepped it; the vector it leaves is the same.
void RandomRotationAngles::Body(Ptr<Vec4> angles) {
  const Ptr<F32> k = &RandomAngleConstants[0];
  const F32 x_fraction = RandomFraction();
  angles->x = x_fraction * k[0];
  const F32 y_fraction = RandomFraction();
  angles->z = 0.0f;
  angles->w = 1.0f;
  angles->y = k[2] - y_fraction * k[1];
  angles->x = WrapBurstAngle(angles->x, k + 2, k + 1, k + 3, k + 4);
  angles->y = WrapBurstAngle(angles->y, k + 5, k + 6, k + 7, k + 8);
}

// Each task gets its own two random angles; the count is read again after every task.
void SpawnTaskSpray::Body(Ptr<EffectRecord> effect) {
  if (effect->tasks_left <= 0) return;
  Local<Vec4> angles;
  for (i32 i = 0; i < effect->tasks_left; ++i) {
    RandomRotationAngles(angles);
    const Ptr<EffectDefinition> definition = effect->Definition();
    SpawnTask(definition->task_kind, Word(&definition->task_parameters), 0, Word(&effect->position),
              Word(Ptr<Vec4>(angles)), 0, 0, 0, 0, 0);
  }
}

// Every task of the burst has the effect's angles, each offset by the definition's when its flag
// says so; the count is read once.
void SpawnEffectBurst::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  effect->words[0] = effect->spawn_word;
  effect->words[1] = definition->count;
  effect->words[2] = definition->unk06;
  if (definition->task_kind == 0) return;
  const u16 count = definition->task_count;
  if (count == 0) return;
  Local<Vec4> rotation;
  for (i32 i = 0; i < count; ++i) {
    MoveQuad(rotation, &effect->angles);
    if (definition->burst_flags & EffectDefinition::kOffsetBurstAngles) {
      rotation->x =
          WrapBurstAngle(rotation->x + definition->burst_angle_offsets[0], &BurstAngleXUpper,
                         &BurstAngleXDown, &BurstAngleXLower, &BurstAngleXUp);
      rotation->y =
          WrapBurstAngle(rotation->y + definition->burst_angle_offsets[1], &BurstAngleYUpper,
                         &BurstAngleYDown, &BurstAngleYLower, &BurstAngleYUp);
      effect->extra->w = 0.0f;
    }
    const Ptr<TaskRecord> task = SpawnBurstTask(effect, Word(&effect->extra), rotation);
    ScaleBurstTask(definition, task);
  }
}

i32 BurstEffectStart::Body(Ptr<EffectRecord> effect) {
  SpawnEffectBurst(effect);
  SpawnFurtherTasks(effect, &effect->angles);
  PlayEffectSound(effect, 0);
  EndAfterOneUpdate(effect);
  return kBurstLifetime;
}

// Its own copy of the burst: the record's angles as they are, no scale, no copy of the spawn word.
i32 PlainBurstEffectStart::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  effect->words[1] = definition->count;
  effect->words[2] = definition->unk06;
  if (definition->task_kind != 0 && definition->task_count != 0) {
    const u16 count = definition->task_count;
    for (i32 i = 0; i < count; ++i) SpawnBurstTask(effect, Word(&effect->extra), &effect->angles);
  }
  SpawnFurtherTasks(effect, &effect->angles);
  PlayEffectSound(effect, 0);
  EndAfterOneUpdate(effect);
  return kBurstLifetime;
}

void AttachedBurstEffectStart::Body(Ptr<EffectRecord> effect) {
  SpawnEffectBurst(effect);
  SpawnAttachedTasks(effect);
  PlayEffectSound(effect, 0);
  effect->lifetime = kKeepAlive;
  effect->first_routine = EffectRoutine(AttachedBurstEffectUpdate.pc);
  effect->second_routine = nullptr;
}

// An end request kills the kept tasks that live; otherwise the matrix follows while one lives.
void AttachedBurstEffectUpdate::Body(Ptr<EffectRecord> effect) {
  const u16 state = effect->state;
  const Ptr<TaskRecord> first = effect->kept_tasks[0];
  const Ptr<TaskRecord> second = effect->kept_tasks[1];
  if (state != EffectRecord::kRunning) {
    if (Lives(first)) KillTask(first, 0);
    if (Lives(second)) KillTask(second, 0);
    return;
  }
  if (Lives(first) || Lives(second)) {
    RefreshEffectMatrix(effect, {&AttachedBurstAngleOffset, &AttachedBurstAnglePeriod});
    effect->lifetime = kKeepAlive;
  }
}

// The main task starts at the effect; its lifetime is the definition's, at least 2.
void SplitTaskEffectStart::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  effect->words[1] = definition->count;
  effect->words[2] = definition->unk06;
  const Ptr<TaskRecord> task = SpawnBurstTask(effect, Word(&effect->extra), &effect->angles);
  if (task) effect->main_task = task;
  SpawnAttachedTasks(effect);
  PlayEffectSound(effect, 0);
  effect->second_routine = nullptr;
  effect->first_routine = EffectRoutine(SplitTaskEffectUpdate.pc);
  u16 lifetime = definition->count;
  if (lifetime < 2) lifetime = 2;
  effect->lifetime = lifetime;
}

// On its last update a main task that lives and is not dying splits into the definition's count
// of tasks, each turned by its own random spread toward a target around the direction to the
// effect's extra vector; the main task then loses its collision and is killed. The effect ends at
// once when none of its three tasks lives. It never reads the state.
void SplitTaskEffectUpdate::Body(Ptr<EffectRecord> effect) {
  const Ptr<TaskRecord> main = effect->main_task;
  const Ptr<EffectDefinition> definition = effect->Definition();
  const Ptr<TaskRecord> first = effect->kept_tasks[0];
  const Ptr<TaskRecord> second = effect->kept_tasks[1];
  if (!Lives(main) && !Lives(first) && !Lives(second)) {
    effect->lifetime = 0;
    return;
  }
  if (Lives(first) || Lives(second)) {
    RefreshEffectMatrix(effect, {&SplitAngleOffset, &SplitAnglePeriod});
  }
  if (!main || effect->lifetime != 1) return;
  if (main->slot_number == 0 || (main->flags & TaskRecord::kDying)) return;

  const F32 spread = definition->spread * SplitSpreadFactor;
  Local<Vec4> direction, angles;
  VectorSubtract(direction, &effect->extra, &main->position);
  const F32 squares =
      direction->z * direction->z + (direction->y * direction->y + direction->x * direction->x);
  const F32 length = FloatSquareRoot(squares);
  const F32 inverse = 1.0f / length;
  if (!(inverse == 0.0f)) {
    direction->x = direction->x * inverse;
    direction->y = direction->y * inverse;
    direction->z = direction->z * inverse;
  }
  if (definition->task_count != 0) {
    i32 i = 0;
    do {
      RandomSpreadAngles(angles.As<F32>(), (&main->rotation).As<F32>(), spread, spread);
      SpreadDirection(&effect->extra, direction, spread, spread);
      VectorAdd(&effect->extra, &effect->extra, &main->position);
      SpawnTask(definition->task_kind, Word(&definition->task_parameters), Word(&effect->extra),
                Word(&main->position), Word(Ptr<Vec4>(angles)), 0, 0, effect->side, effect->owner,
                Word(effect->damage.Load()));
      ++i;
    } while (i < definition->task_count);
  }
  main->collision_active = 0;
  KillTask(main, 0);
}

}  // namespace lifted
