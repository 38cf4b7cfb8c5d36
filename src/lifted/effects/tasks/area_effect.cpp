// The area effect that a task starts where it stands.
#include "lifted/effects/areas/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kTaskTargets = 3, kMarkType = 0;

}  // namespace

void StartTaskAreaEffect::Body(Ptr<TaskRecord> task, Ptr<F32> parameters, i32 duration,
                               F32 strength) {
  if (duration <= 0 || strength <= 0.0f) return;
  Local<Matrix4> placed;
  Local<Vec4> position;
  const u8 mode = task->attach_mode;
  if (mode & TaskRecord::kAttached) {
    MoveQuad(position, task->attach_target->translation);
  } else if (mode & TaskRecord::kRelativeToTarget) {
    // Only the translation row matters: the task's position carried into the target's frame.
    placed->translation->x = task->position->x;
    placed->translation->y = task->position->y;
    placed->translation->z = task->position->z;
    placed->translation->w = 1.0f;
    MatrixMultiply(placed, task->attach_target, placed);
    MoveQuad(position, placed->translation);
  } else {
    MoveQuad(position, task->position);
  }
  StartAreaEffect(kTaskTargets, kMarkType, position, duration, strength, parameters[0],
                  parameters[1], parameters[2]);
}

}  // namespace lifted
