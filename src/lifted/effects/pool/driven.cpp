// The driven pair: an effect on a node whose two attached tasks its owner switches by a mode word,
// off to fade and shrink, on to fade in, grow, jitter in size and spin one way or the other.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/matrix.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kKeepAlive = 2;
constexpr u16 kDrivenFrames = 3;
constexpr i32 kJitterMask = 0x7FF;
constexpr F32 kFullAlpha = 128.0f;

// The bounds of a spun angle and the period taken off above or added below, for one way of turning.
struct SpinWrap : Record {
  SIZE(0x10);
  FIELD(0x0, upper, F32);
  FIELD(0x4, upper_period, F32);
  FIELD(0x8, lower, F32);
  FIELD(0xC, lower_period, F32);
};

struct DriveFrame : Record {
  SIZE(0x20);
  FIELD(0x00, target, Vec4);
  FIELD(0x10, difference, Vec4);
};

}  // namespace

GLOBAL(0x4D8668, DrivenPairAngleOffset, F32);
GLOBAL(0x4D866C, DrivenPairAnglePeriod, F32);
GLOBAL(0x4D8748, DrivenGrownMargin, F32);
GLOBAL(0x4D874C, DrivenJitterDivisor, F32);
GLOBAL(0x4D8750, DrivenSpinWraps, SpinWrap[2]);  // turning back, then forward

// Only an effect on a node starts; one spawned without a node ends at the next update.
void InitDrivenPairEffect::Body(Ptr<EffectRecord> effect) {
  const Ptr<void> node = effect->attach;
  const Ptr<EffectDefinition> definition = effect->Definition();
  if (!node) {
    effect->lifetime = 0;
    return;
  }
  effect->second_routine = nullptr;
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(UpdateDrivenPairEffect.pc);
  effect->task_pair[0] = SpawnDrivenTask(definition->task_kind, &effect->matrix);
  effect->task_pair[1] = SpawnDrivenTask(definition->second_task_kind, &effect->matrix);
  effect->lifetime = kKeepAlive;
}

// The mode is read once, before the matrix, for both tasks. After an end request the tasks are
// left as they are to run out.
void UpdateDrivenPairEffect::Body(Ptr<EffectRecord> effect) {
  const i32 mode = effect->type_word;
  RefreshEffectMatrix(effect, {&DrivenPairAngleOffset, &DrivenPairAnglePeriod});
  if (effect->state != 0) return;
  DriveAttachedTask(effect->task_pair[0], mode);
  DriveAttachedTask(effect->task_pair[1], mode);
  effect->lifetime = kKeepAlive;
}

// An attached task starts invisible; one without a matrix keeps the alpha of its kind.
Ptr<TaskRecord> SpawnDrivenTask::Body(i32 kind, Ptr<Matrix4> target) {
  const Ptr<TaskRecord> task = SpawnTask(kind, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  if (!task) return nullptr;
  if (!target) return task;
  AttachTaskObject(task, target);
  task->colour->w = 0.0f;
  return task;
}

// A slot in use is all that is checked: a task that took over a freed slot is driven in its place.
void DriveAttachedTask::Body(Ptr<TaskRecord> task, i32 mode) {
  if (!task) return;
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  if (!descriptor) return;
  if (task->slot_number == 0) return;
  SpinTaskByMode(task, descriptor, mode);
  DriveTaskScaleAndAlpha(task, descriptor, mode);
  task->lifetime = kDrivenFrames;
}

// Off, toward no alpha and the off size. On, a task with no alpha starts again from no size, grows
// to its size and then keeps moving toward random sizes between two limits, three draws a frame.
void DriveTaskScaleAndAlpha::Body(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor, i32 mode) {
  if (mode == 0) {
    ApproachStoredFloat(&task->colour->w, 0.0f, descriptor->fade_out_rate);
    ApproachVector(&task->scale, &descriptor->scale_end, descriptor->shrink_rate);
    return;
  }
  if (task->colour->w <= 0.0f) {
    task->scale->z = 0.0f;
    task->scale->w = 1.0f;
    task->scale->x = 0.0f;
    task->scale->y = 0.0f;
  }
  Local<DriveFrame> frame;
  const Ptr<Vec4> size = &descriptor->scale_start, limit = &descriptor->scale_middle;
  VectorSubtract(&frame->difference, size, &task->scale);
  Ptr<Vec4> target = size;
  if (task->drive_grown == 0) {
    // The differences are signed: beyond the size in a component passes in it.
    const F32 margin = DrivenGrownMargin;
    if (frame->difference->x <= margin && frame->difference->y <= margin &&
        frame->difference->z <= margin) {
      task->drive_grown = 1;
    }
  } else {
    const F32 divisor = DrivenJitterDivisor;
    for (i32 c = 0; c < 3; ++c) {
      const F32 f = ToFloat(RandomNext() & kJitterMask);
      const Ptr<F32> a = &size->x + c, b = &limit->x + c;
      (&frame->target->x)[c] = *b + (*a - *b) * f / divisor;
    }
    target = &frame->target;
  }
  ApproachStoredFloat(&task->colour->w, kFullAlpha, descriptor->fade_in_rate);
  ApproachVector(&task->scale, target, descriptor->grow_rate);
}

// A positive mode turns the angle z back by the kind's rate, a negative one forward; each way has
// its own bounds. The loops have no limit of their own: the periods move the angle toward its
// range.
void SpinTaskByMode::Body(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor, i32 mode) {
  if (mode == 0) return;
  const Ptr<SpinWrap> wrap = &DrivenSpinWraps[mode > 0 ? 0 : 1];
  const Ptr<F32> z = &task->rotation->z;
  *z = mode > 0 ? *z - descriptor->spin_speed : *z + descriptor->spin_speed;
  F32 angle = *z;
  if (angle > wrap->upper) {
    do {
      LoopHead();
      angle = angle - wrap->upper_period;
    } while (angle > wrap->upper);
    *z = angle;
  }
  angle = *z;
  if (angle < wrap->lower) {
    do {
      LoopHead();
      angle = angle + wrap->lower_period;
      *z = angle;
    } while (angle < wrap->lower);
  }
}

}  // namespace lifted
