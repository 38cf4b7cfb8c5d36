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
  const i32 steps = descriptor->cycleLength;
  const F32 t = ToFloat(step) / ToFloat(steps - 1);
  task->model = &modelTable[model];
  EvaluateKeyCurve(&task->scale->x, descriptor->scaleKeyTimes, &descriptor->scaleStart->x,
                   &descriptor->scaleMiddle->x, &descriptor->scaleEnd->x, steps, 0, 3, t, shape);
  EvaluateKeyCurve(&task->colour->x, descriptor->colourKeyTimes, descriptor->colourStart,
                   descriptor->colourMiddle, descriptor->colourEnd, descriptor->cycleLength, 0, 4,
                   t, shape);
  ApplyTaskSpin(task);
  if ((descriptor->playFlags & TaskDescriptor::kEndless) && !(task->flags & TaskRecord::kDying)) {
    task->lifetime = static_cast<u16>(task->lifetime + 1);
  }
}

}  // namespace lifted
