// What the effect types call to put tasks into the world and to shape them: a spray of jittered
// sizes, a pair sent apart, the blends of a task's scale and alpha between its kind's keys, and
// the search for the task aimed most directly at a point.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr F32 kPairStep = 0.00390625f;  // 1 / 256
constexpr i32 kPairSteps = 255;
constexpr u16 kKeepFrames = 2;
constexpr u8 kSearched = 0x01;
constexpr u16 kSideBits = 0x7;
constexpr F32 kPreferredFactor = 1.5f;

struct SprayFrame : Record {
  SIZE(0x20);
  FIELD(0x00, rotation, Vec4);
  FIELD(0x10, scale, Vec4);  // its w is left as the stack held it
};

}  // namespace

GLOBAL(0x4D873C, SprayAngleOffset, F32);
GLOBAL(0x4D8740, SprayAngleSpan, F32);
GLOBAL(0x4D8744, PairSpeedFactor, F32);

// Three draws a task, made whether or not the spawn finds a free task: the two angles, then the
// size. The effect's angle z is not used.
Ptr<TaskRecord> SpawnRandomEffectBurst::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  if (definition->task_count == 0) return nullptr;
  const F32 offset = SprayAngleOffset;
  const F32 span = SprayAngleSpan;
  Local<SprayFrame> frame;
  Ptr<TaskRecord> last = nullptr;
  for (i32 i = 0; i < definition->task_count; ++i) {
    if (i != 0) LoopHead();
    const F32 u1 = RandomFraction();
    frame->rotation->x = (effect->angles->x + offset) - u1 * span;
    const F32 u2 = RandomFraction();
    frame->rotation->z = 0.0f;
    frame->rotation->w = 1.0f;
    frame->rotation->y = (effect->angles->y + offset) - u2 * span;
    const F32 u3 = RandomFraction();
    const u16 kind = definition->task_kind;
    const F32 size = definition->task_scale + definition->task_scale_range * u3;
    frame->scale->x = size;
    frame->scale->z = size;
    frame->scale->y = size;
    last = SpawnTask(kind, Word(&definition->task_parameters), Word(&effect->position),
                     Word(&effect->position), Word(&frame->rotation), Word(&frame->scale),
                     Word(&definition->task_colour), 0, 0, 0);
  }
  return last;
}

// One motion in the x-z plane for both tasks, the second kind's sent the other way; a task that
// is not made leaves its word of the effect as it was.
i32 SpawnOpposedTaskPair::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  Local<Vec4> motion;
  const i32 x_steps = Rem(RandomNext(), kPairSteps) + 1;
  motion->y = 0.0f;
  motion->x = ToFloat(x_steps) * kPairStep;
  const i32 z_steps = Rem(RandomNext(), kPairSteps) + 1;
  motion->w = 1.0f;
  motion->z = ToFloat(z_steps) * kPairStep;
  VectorNormalize(motion, motion);
  VectorScale(motion, motion, definition->spread * PairSpeedFactor);
  for (i32 i = 0; i < 2; ++i) {
    const u16 kind = i == 0 ? definition->second_task_kind : definition->third_task_kind;
    if (kind == 0) continue;
    const Ptr<TaskRecord> task =
        SpawnTask(kind, 0, 0, Word(&effect->position), Word(&effect->angles), 0, 0, effect->side,
                  effect->owner, Word(effect->damage.Load()));
    if (!task) continue;
    effect->task_pair[i] = task;
    if (i == 0) {
      SetTaskSpinRate(task, motion->x, motion->y, motion->z);
    } else {
      SetTaskSpinRate(task, -motion->x, -motion->y, -motion->z);
    }
  }
  return 0;
}

// From the first keys straight to the last by the effect's factor; each call keeps the task for
// two more frames.
void BlendAttachedTask::Body(Ptr<EffectRecord> effect) {
  const Ptr<TaskRecord> task = effect->task;
  if (!task) return;
  const Ptr<TaskDescriptor> keys = task->descriptor;
  const F32 factor = effect->growth;
  VectorLerp(&task->scale, &keys->scale_start, &keys->scale_end, factor);
  task->colour->w = LerpFloatOfEffects(keys->colour_start[3], keys->colour_end[3], factor);
  task->lifetime = kKeepFrames;
}

// By the task's age: to the middle keys at the middle time, then to the last at the end time.
// Neither phase clamps its factor, and a phase of no length divides by zero.
void AnimateTaskScaleAlpha::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> keys = task->descriptor;
  const u16 age = task->sequence_tick;
  const u16 middle = keys->scale_key_times[0];
  F32 factor;
  F32 from;
  F32 to;
  if (middle < age) {
    const u16 end = keys->cycle_length;
    factor = ToFloat(age - middle) / ToFloat(end - middle);
    VectorLerp(&task->scale, &keys->scale_middle, &keys->scale_end, factor);
    from = keys->colour_middle[3];
    to = keys->colour_end[3];
  } else {
    factor = ToFloat(age) / ToFloat(middle);
    VectorLerp(&task->scale, &keys->scale_start, &keys->scale_middle, factor);
    from = keys->colour_start[3];
    to = keys->colour_middle[3];
  }
  task->colour->w = from + (to - from) * factor;
}

// The score is the heading's part along the line to the point over the distance; the task found
// last time scores half as much again, and a tie keeps the earlier task. A task at the point, or
// heading at right angles or away, never counts.
Ptr<TaskRecord> FindTaskAimedAt::Body(Ptr<Vec4> point, Ptr<F32> best_score, u32 sides,
                                      Ptr<TaskRecord> preferred, F32 range) {
  if (range < 0.0f) return nullptr;
  i32 count = activeTaskCount;
  if (count < 1) return nullptr;
  const F32 reach = range * range;
  const F32 px = point->x, py = point->y, pz = point->z;
  Ptr<TaskRecord> best = nullptr;
  F32 best_value = 0.0f;
  for (i32 i = 0; i < count; ++i) {
    if (i != 0) LoopHead();
    const Ptr<TaskRecord> task = activeTaskList[i];
    if ((task->collision_mode & kSearched) == 0) continue;
    const Ptr<ObjectRecord> owner = ReferencedRecord(task->side, task->owner);
    if (!owner) continue;
    if (owner->unk8E & (sides & kSideBits)) continue;
    const F32 ox = px - task->position->x;
    const F32 oy = py - task->position->y;
    const F32 oz = pz - task->position->z;
    const F32 squared = (ox * ox + oy * oy) + oz * oz;
    if (squared > reach) continue;
    if (squared <= 0.0f) continue;
    const F32 along = (ox * task->direction->x + oy * task->direction->y) + oz * task->direction->z;
    if (along < 0.0f) continue;
    F32 score = along / FloatSquareRoot(squared);
    if (task == preferred) score = score * kPreferredFactor;
    count = activeTaskCount;
    if (score > best_value) {
      best_value = score;
      best = task;
    }
  }
  if (best && best_score) *best_score = best_value;
  return best;
}

}  // namespace lifted
