// The whole frame of the task types that only play their descriptor: the step's model, the scale
// and colour along their key curves, the spin, and an endless sequence held alive.
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/task.h"

namespace lifted {

void PlayTaskSequence::Body(Ptr<TaskRecord> task, i32 shape) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const i32 step = StepTaskFrame(task, descriptor);
  const i32 model = LookupTaskFrame(descriptor, step);
  const i32 steps = descriptor->cycle_length;
  const F32 t = ToFloat(step) / ToFloat(steps - 1);
  task->model = &modelTable[model];
  EvaluateKeyCurve(&task->scale->x, descriptor->scale_key_times, &descriptor->scale_start->x,
                   &descriptor->scale_middle->x, &descriptor->scale_end->x, steps, 0, 3, t, shape);
  EvaluateKeyCurve(&task->colour->x, descriptor->colour_key_times, descriptor->colour_start,
                   descriptor->colour_middle, descriptor->colour_end, descriptor->cycle_length, 0,
                   4, t, shape);
  ApplyTaskSpin(task);
  if ((descriptor->play_flags & TaskDescriptor::kEndless) && !(task->flags & TaskRecord::kDying)) {
    task->lifetime = static_cast<u16>(task->lifetime + 1);
  }
}

}  // namespace lifted
