// The gathering tasks: set out along their rotation by the travel of their whole life and turned
// about, they close in on an anchor point by steps that grow each frame while their alpha climbs.
// One chases the anchor from a position of its own; the other keeps an offset from it.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr F32 kAlphaSpan = 64.0f, kAlphaBase = 128.0f;

// The task keeps its step increment in length.
Ptr<GatherParams> ParamsOf(Ptr<TaskRecord> task) {
  return task->spawn_params.Load().As<GatherParams>();
}

// The increment, and the travel of n steps of 1, 2, ..., n increments.
F32 DrawIncrementAndTravel(Ptr<TaskRecord> task, Ptr<GatherParams> params, u16 life,
                           Ptr<GatherConstants> constants) {
  const F32 r = RandomFraction();
  task->length = params->step_increment + constants->increment_spread * r;
  const i32 n = life;
  return 0.5f * (ToFloat(n + n * n) * task->length);
}

F32 DrawAlphaRate(u16 life) {
  const F32 r = RandomFraction();
  return (r * kAlphaSpan + kAlphaBase) / UnsignedToFloat(life);
}

}  // namespace

// The pitch is mirrored and the yaw turned, then held in range by one correction.
void TurnAbout(Ptr<TaskRecord> task, Ptr<YawTurn> yaw) {
  F32 s = task->rotation->y + yaw->turn;
  task->rotation->y = s;
  task->rotation->x = -task->rotation->x;
  if (yaw->turn < s) {
    s = s - yaw->step_down;
  } else if (s < yaw->lower) {
    s = s - yaw->step_below;
  } else {
    s = s - 0.0f;
  }
  task->rotation->y = s;
}

void InitGatherTask::Body(Ptr<TaskRecord> task) {
  const Ptr<GatherParams> params = ParamsOf(task);
  task->speed = 0.0f;
  const u16 life = params->lifetime;
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  task->lifetime = life;
  SetTaskCollision(task, 0);
  task->hit_routine = nullptr;
  task->second_pass_routine = nullptr;
  task->update_routine = UpdateGatherTask;
  const F32 travel = DrawIncrementAndTravel(task, params, life, GatherTaskConstants);
  AnglesToDirection(&task->direction, &task->rotation);
  VectorScale(&task->velocity, &task->direction, travel);
  VectorAdd(&task->position, &task->position, &task->velocity);
  TurnAbout(task, &GatherTaskConstants->yaw);
  AnglesToDirection(&task->direction, &task->rotation);
  task->gather_alpha_rate = DrawAlphaRate(life);
  task->colour->w = descriptor->colour_start[3];
}

void UpdateGatherTask::Body(Ptr<TaskRecord> task) {
  task->speed = task->speed + task->length;
  VectorSubtract(&task->direction, task->spawn_target.Load().As<Vec4>(), &task->position);
  VectorNormalize(&task->direction, &task->direction);
  VectorScale(&task->velocity, &task->direction, task->speed);
  VectorAdd(&task->position, &task->position, &task->velocity);
  task->colour->w = task->colour->w + task->gather_alpha_rate;
}

// The same steps as the gathering task's, in the order of its own code, with its constants; the
// travel becomes the offset and the position is left alone.
void InitAnchoredGatherTask::Body(Ptr<TaskRecord> task) {
  const Ptr<GatherParams> params = ParamsOf(task);
  task->speed = 0.0f;
  const u16 life = params->lifetime;
  task->hit_routine = nullptr;
  task->second_pass_routine = nullptr;
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  task->lifetime = life;
  task->update_routine = UpdateAnchoredGatherTask;
  SetTaskCollision(task, 0);
  const F32 travel = DrawIncrementAndTravel(task, params, life, AnchoredGatherTaskConstants);
  AnglesToDirection(&task->velocity, &task->rotation);
  VectorScale(&task->velocity, &task->velocity, travel);
  TurnAbout(task, &AnchoredGatherTaskConstants->yaw);
  AnglesToDirection(&task->direction, &task->rotation);
  task->alpha_rate = DrawAlphaRate(life);
  task->colour->w = descriptor->colour_start[3];
}

void UpdateAnchoredGatherTask::Body(Ptr<TaskRecord> task) {
  Local<Vec4> step;
  const Ptr<Vec4> anchor = task->spawn_target.Load().As<Vec4>();
  task->speed = task->speed + task->length;
  VectorScale(step, &task->direction, task->speed);
  VectorAdd(&task->velocity, &task->velocity, step);
  VectorAdd(&task->position, anchor, &task->velocity);
  task->colour->w = task->colour->w + task->alpha_rate;
}

}  // namespace lifted
