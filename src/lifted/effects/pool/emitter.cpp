// The object emitter: one task every tenth game frame, at a random point in half the bounds of
// the object it follows, or in a small box at the effect without one, for the spawn's count of
// frames or, without a count, until an end is requested.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kKeepAlive = 2, kEmitEvery = 10;
constexpr i32 kStepMask = 0xFFF, kQuarterTurnSteps = 1024;
constexpr F32 kHalf = 0.5f, kBox = 5.0f, kFullColour = 128.0f;

struct EmitterConstants : Record {
  SIZE(0x18);
  FIELD(0x00, y_span, F32);  // also taken off an x above the upper bound
  FIELD(0x04, upper, F32);
  FIELD(0x08, x_span, F32);
  FIELD(0x0C, x_base, F32);
  FIELD(0x10, lower, F32);
  FIELD(0x14, below_step, F32);
};

struct EmitFrame : Record {
  SIZE(0x40);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, rotation, Vec4);
  FIELD(0x20, scale, Vec4);  // nothing fills it: it is doubled as the stack left it
  FIELD(0x30, colour, Vec4);
};

}  // namespace

GLOBAL(0x4D861C, ObjectEmitter, EmitterConstants);

void ObjectEmitterEffectStart::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectSpawnBlock> block(effect->spawn_word);
  if (block) {
    effect->followed = Ptr<ObjectRecord>(block->first_word);
    effect->scatter_radius = block->parameter;
    const i32 frames = static_cast<i32>(block->second_word.Load());
    effect->count_word = frames;
    effect->lifetime = frames >= 0 ? frames : kKeepAlive;
  } else {
    effect->lifetime = kKeepAlive;
    effect->scatter_radius = 1.0f;
  }
  effect->second_routine = nullptr;
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(ObjectEmitterEffectUpdate.pc);
}

// All emitters emit on the same frames, whenever they were spawned.
void ObjectEmitterEffectUpdate::Body(Ptr<EffectRecord> effect) {
  if (BattleFrameCounter % kEmitEvery == 0) ObjectEmitterSpawnTasks(effect, 1);
  if (effect->spawn_word != 0 && effect->count_word >= 0) return;
  if (effect->state != EffectRecord::kEndRequested) effect->lifetime = kKeepAlive;
}

// Six draws a task, made whether or not it is made: four for the point, then the two turns. The
// tasks have no side, owner or damage record.
void ObjectEmitterSpawnTasks::Body(Ptr<EffectRecord> effect, i32 count) {
  if (count <= 0) return;
  const Ptr<EmitterConstants> c = &ObjectEmitter;
  const F32 upper = c->upper, y_span = c->y_span, x_span = c->x_span;
  const Ptr<EffectDefinition> definition = effect->Definition();
  Local<EmitFrame> frame;
  for (i32 i = 0; i < count; ++i) {
    if (i != 0) LoopHead();
    ObjectEmitterRandomPoint(effect, &frame->position);
    const F32 turn = x_span * RandomFraction();
    frame->rotation->x = c->x_base - turn;
    const F32 u2 = RandomFraction();
    frame->rotation->z = 0.0f;
    frame->rotation->w = 1.0f;
    frame->rotation->y = upper - u2 * y_span;
    const F32 x = frame->rotation->x;
    if (x > upper) {
      frame->rotation->x = x - y_span;
    } else if (x < c->lower) {
      frame->rotation->x = x - c->below_step;
    }
    VectorScale(&frame->scale, &frame->scale, 2.0f);
    frame->colour->Set(kFullColour, kFullColour, kFullColour, kFullColour);
    const Ptr<TaskRecord> task = SpawnTask(
        definition->task_kind, Word(&definition->task_parameters), 0, Word(&frame->position),
        Word(&frame->rotation), Word(&frame->scale), Word(&frame->colour), 0, 0, 0);
    if (task) task->scale_factor = effect->scatter_radius;
  }
}

// Within half the object's radius of its position and up to half its height below, or in a box
// of half of 5 at the effect's position without an object. The point's w is left as it was.
void ObjectEmitterRandomPoint::Body(Ptr<EffectRecord> effect, Ptr<Vec4> point) {
  const i32 k = RandomNext() & kStepMask;
  const Ptr<ObjectRecord> object = effect->followed;
  if (object) {
    const F32 u1 = RandomFraction();
    point->x = SineTable[k] * (u1 * object->radius);
    const F32 u2 = RandomFraction();
    point->y = -object->height * u2;
    const F32 u3 = RandomFraction();
    point->z = SineTable[k + kQuarterTurnSteps] * (u3 * object->radius);
    VectorScale(point, point, kHalf);
    VectorAdd(point, point, &object->position);
    return;
  }
  point->x = RandomFraction() * kBox;
  point->y = RandomFraction() * -kBox;
  point->z = kBox * RandomFraction();
  VectorScale(point, point, kHalf);
  VectorAdd(point, point, &effect->position);
}

}  // namespace lifted
