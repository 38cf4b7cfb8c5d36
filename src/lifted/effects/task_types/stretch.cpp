// A task drawn as a model stretched along z: its length grows while it flies and shrinks back at
// its anchor. The descriptor's middle and end scale keys give the model's length and the limit.
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

F32 ModelLength(Ptr<TaskDescriptor> descriptor) { return descriptor->scale_middle->z; }
F32 MaximumLength(Ptr<TaskDescriptor> descriptor) { return descriptor->scale_end->z; }

}  // namespace

void AddXyz(Ptr<Vec4> to, Ptr<Vec4> a, Ptr<Vec4> b) {
  using namespace vu0;
  Load(vf16, a);
  Load(vf17, b);
  vf16.xyz = vf16 + vf17;
  Store(to, vf16);
}

void SubtractXyz(Ptr<Vec4> to, Ptr<Vec4> a, Ptr<Vec4> b) {
  using namespace vu0;
  Load(vf16, a);
  Load(vf17, b);
  vf16.xyz = vf16 - vf17;
  Store(to, vf16);
}

void ScaleXyz(Ptr<Vec4> to, Ptr<Vec4> v, F32 factor) {
  using namespace vu0;
  Load(vf16, v);
  MoveIn(vf31, factor);
  vf16.xyz = vf16 * vf31.x;
  Store(to, vf16);
}

void ScaleByTaskFactor(Ptr<TaskRecord> task) {
  const F32 factor = task->scale_factor;
  if (factor == 1.0f) return;
  ScaleXyz(&task->scale, &task->scale, factor);
}

void ExtendTaskLength::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  VectorAdd(&task->position, &task->position, &task->velocity);
  task->scale->x = descriptor->scale_start->x;
  task->length = task->length + task->speed;
  task->scale->y = descriptor->scale_start->y;
  if (task->length > MaximumLength(descriptor)) task->length = MaximumLength(descriptor);
  task->scale->z = task->length / ModelLength(descriptor);
  ScaleByTaskFactor(task);
}

void RetractTaskLength::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  VectorCopy(&task->position, &task->impact_position);
  task->length = task->length - task->speed;
  if (task->length < 0.0f) task->length = 0.0f;
  task->scale->z = task->length / ModelLength(descriptor);
}

}  // namespace lifted
