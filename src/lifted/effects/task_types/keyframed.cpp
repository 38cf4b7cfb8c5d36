// The tasks that only play their descriptor's keys, on a curve through the three keys or along
// two straight segments; and the fading task, whose colour runs down to nothing.
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/task.h"

namespace lifted {

namespace {

constexpr i32 kStraightSegments = 0, kQuadratic = 1;
constexpr u8 kAlphaOnlyMode = 0x44;  // of draw_mode

void InitKeyframedTask(Ptr<TaskRecord> task, Fn<void(Ptr<TaskRecord>)> update) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  task->second_pass_routine = nullptr;
  task->lifetime = descriptor->cycle_length;
  task->update_routine = update;
  task->hit_routine = nullptr;
  task->collision_mode = 0;
  task->collision_active = 0;
}

// A component below zero is raised to zero; one that is exactly zero is not rewritten.
void RaiseToZero(Ptr<F32> component) {
  if (*component < 0.0f) *component = 0.0f;
}

}  // namespace

void InitKeyframedTaskCurved::Body(Ptr<TaskRecord> task) {
  InitKeyframedTask(task, UpdateKeyframedTaskCurved);
}

void UpdateKeyframedTaskCurved::Body(Ptr<TaskRecord> task) { PlayTaskSequence(task, kQuadratic); }

void InitKeyframedTaskLinear::Body(Ptr<TaskRecord> task) {
  InitKeyframedTask(task, UpdateKeyframedTaskLinear);
}

void UpdateKeyframedTaskLinear::Body(Ptr<TaskRecord> task) {
  PlayTaskSequence(task, kStraightSegments);
}

void InitFadingTask::Body(Ptr<TaskRecord> task) { task->update_routine = UpdateFadingTask; }

void UpdateFadingTask::Body(Ptr<TaskRecord> task) {
  if (task->draw_mode == kAlphaOnlyMode) {
    task->colour->w = task->colour->w + task->velocity->w;
    RaiseToZero(&task->colour->w);
    return;
  }
  // The three sums are stored before any is raised.
  task->colour->x = task->colour->x + task->velocity->x;
  task->colour->y = task->colour->y + task->velocity->y;
  task->colour->z = task->colour->z + task->velocity->z;
  for (i32 i = 0; i < 3; ++i) RaiseToZero(&task->colour->x + i);
}

}  // namespace lifted
