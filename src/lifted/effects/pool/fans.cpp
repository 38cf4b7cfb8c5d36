// Effects that lay their tasks out by angle: the fan, spread evenly about the effect's heading with
// two tasks on the effect's matrix that keep it alive, and the ring of one random kind around a
// point below the effect, flat with a centre task and tilted without, in turn.
#include "lifted/effects/pool/matrix.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kKeepAlive = 2, kSoundEvery = 3;
constexpr F32 kRingDrop = 5.0f, kCentreDrop = 8.0f, kRingRadius = 35.0f;

// What the ring reads of the game's data: two elevations, the span of its headings and the bounds
// a heading is kept within.
struct RingConstants : Record {
  SIZE(0x1C);
  FIELD(0x00, centre_elevation, F32);
  FIELD(0x04, tilted_elevation, F32);
  FIELD(0x08, heading_span, F32);
  FIELD(0x0C, heading_upper, F32);
  FIELD(0x10, heading_period_down, F32);
  FIELD(0x14, heading_lower, F32);
  FIELD(0x18, heading_period_up, F32);
};

struct RingFrame : Record {
  SIZE(0x40);
  FIELD(0x00, base, Vec4);
  FIELD(0x10, angles, Vec4);
  FIELD(0x20, point, Vec4);
  FIELD(0x30, direction, Vec4);
};

// Both types keep the spawn's word and two halfwords of their definition, and read them no more.
void KeepSpawnValues(Ptr<EffectRecord> effect, Ptr<EffectDefinition> definition) {
  effect->words[0] = effect->spawn_word;
  effect->words[1] = definition->count;
  effect->type_word = definition->unk06;
}

// Each task has the effect's side, owner and damage record, read for every task.
void SpawnLaidOutTask(Ptr<EffectRecord> effect, Ptr<EffectDefinition> definition, i32 kind,
                      Ptr<Vec4> position, Ptr<Vec4> angles) {
  SpawnTask(kind, Word(&definition->task_parameters), Word(&effect->extra), Word(position),
            Word(angles), 0, 0, effect->side, effect->owner, Word(effect->damage.Load()));
}

}  // namespace

GLOBAL(0x4D8670, TaskFanAngleOffset, F32);
GLOBAL(0x4D8674, TaskFanAnglePeriod, F32);
GLOBAL(0x4D8678, TaskFanSpreadFactor, F32);
GLOBAL(0x4D86B4, TaskRingConstants, RingConstants);
GLOBAL(0x4D971C, TaskRingTilted, u32);  // flips with every ring: 0 lays the next one flat

// The fan first, then the two attached tasks, then the sound.
void InitTaskFanEffect::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  SpawnEffectTaskFan(effect);
  for (i32 i = 0; i < 2; ++i) {
    const u16 kind = i == 0 ? definition->second_task_kind : definition->third_task_kind;
    if (kind == 0) continue;
    const Ptr<TaskRecord> task = SpawnTask(kind, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    AttachTaskObject(task, &effect->matrix);
    effect->kept_tasks[i] = task;
  }
  PlayEffectSound(effect, 0);
  effect->lifetime = kKeepAlive;
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(UpdateTaskFanEffect.pc);
  effect->second_routine = nullptr;
}

// While either attached task's slot is in use, whichever task holds it; an end request does not
// end it early.
void UpdateTaskFanEffect::Body(Ptr<EffectRecord> effect) {
  const Ptr<TaskRecord> first = effect->kept_tasks[0];
  const Ptr<TaskRecord> second = effect->kept_tasks[1];
  const bool alive = (first && first->slot_number != 0) || (second && second->slot_number != 0);
  if (!alive) return;
  RefreshEffectMatrix(effect, {&TaskFanAngleOffset, &TaskFanAnglePeriod});
  effect->lifetime = kKeepAlive;
}

// From the heading less half the spread to the heading plus half, both ends included; a single
// task takes the effect's own angles.
void SpawnEffectTaskFan::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  KeepSpawnValues(effect, definition);
  if (definition->task_kind == 0) return;
  const u16 count = definition->task_count;
  if (count == 0) return;
  Local<Vec4> angles;
  VectorCopy(angles, &effect->angles);
  F32 step = 0.0f;
  if (count != 1) {
    const F32 spread = definition->spread * TaskFanSpreadFactor;
    angles->y = angles->y - spread * 0.5f;
    step = spread / ToFloat(count - 1);
  }
  for (u16 i = 0; i < count; ++i) {
    if (i != 0) LoopHead();
    SpawnLaidOutTask(effect, definition, definition->task_kind, &effect->position, angles);
    angles->y = angles->y + step;
  }
}

// Every third ring sounds, counted over all rings since the count was last cleared.
void InitTaskRingEffect::Body(Ptr<EffectRecord> effect) {
  SpawnTaskRing(effect, effect->Definition());
  if (Rem(TaskRingInstanceCount, kSoundEvery) == 0) PlayEffectSound(effect, 0);
  TaskRingInstanceCount = TaskRingInstanceCount + 1;
  effect->lifetime = kKeepAlive;
}

// One draw picks the kind for the whole ring. Each ring task's angles are those of its offset, so a
// task that heads along its angles moves straight out; the heading loops have no limit of their
// own, the periods moving it toward its bounds.
void SpawnTaskRing::Body(Ptr<EffectRecord> effect, Ptr<EffectDefinition> definition) {
  const Ptr<RingConstants> c = &TaskRingConstants;
  effect->extra->w = 0.0f;
  KeepSpawnValues(effect, definition);
  Local<RingFrame> frame;
  const Ptr<Vec4> base = &frame->base, angles = &frame->angles, point = &frame->point;
  const Ptr<Vec4> direction = &frame->direction;
  MoveQuad(base, &effect->position);
  base->y = base->y - kRingDrop;
  if (definition->task_kind != 0 && definition->count != 0) {
    const u16 count = definition->task_count;
    const i32 draw = RandomNext();
    const i32 kind = definition->task_kind + Rem(draw, definition->count);
    MoveQuad(angles, &effect->angles);
    if (TaskRingTilted == 0) {
      MoveQuad(point, base);
      point->y = point->y - kCentreDrop;
      angles->x = c->centre_elevation;
      SpawnLaidOutTask(effect, definition, kind, point, angles);
      angles->x = 0.0f;
    } else {
      angles->x = c->tilted_elevation;
    }
    MoveQuad(point, base);
    const F32 step = c->heading_span / ToFloat(count);  // unused, and saturated, for no tasks
    for (u16 i = 0; i < count; ++i) {
      if (i != 0) LoopHead();
      AnglesToDirection(direction, angles);
      direction->x = direction->x * kRingRadius;
      direction->y = direction->y * kRingRadius;
      direction->z = direction->z * kRingRadius;
      point->x = base->x + direction->x;
      point->y = base->y + direction->y;
      point->z = base->z + direction->z;
      SpawnLaidOutTask(effect, definition, kind, point, angles);
      angles->y = angles->y + step;
      while (angles->y > c->heading_upper) {
        LoopHead();
        angles->y = angles->y - c->heading_period_down;
      }
      while (angles->y < c->heading_lower) {
        LoopHead();
        angles->y = angles->y + c->heading_period_up;
      }
    }
  }
  TaskRingTilted = TaskRingTilted ^ 1;
}

}  // namespace lifted
