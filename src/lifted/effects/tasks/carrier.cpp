// The carrier: a spinning task that spawns one child of its descriptor's kind and carries it,
// keeping it alive as long as the carrier lives and killing it in the carrier's last frame.
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D7EF8, CarrierAngleWraps, AngleInterval[3]);

constexpr u16 kCarriedChildFrames = 3;
constexpr u16 kLastFrames = 2;  // a lifetime below this is the carrier's last frame

}  // namespace

void InitCarrierTask::Body(Ptr<TaskRecord> task) {
  task->update_routine = UpdateCarrierTask;
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  task->lifetime = descriptor->cycle_length;
  const u16 kind = descriptor->child_kind;
  if (kind == 0) return;
  const Ptr<TaskRecord> child =
      SpawnTask(kind, 0, 0, static_cast<i32>((&task->position).address),
                static_cast<i32>((&task->rotation).address), 0, 0, 0, 0, 0);
  task->linked_task = child;
}

void UpdateCarrierTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  VectorAdd(&task->rotation, &task->rotation, descriptor->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    HoldAngleInInterval(&task->rotation->x + axis, &CarrierAngleWraps[axis]);
  }
  const u16 lifetime = task->lifetime;
  const Ptr<TaskRecord> child = task->linked_task;
  // The child is written through its address as it was spawned; the carrier renews its life every
  // frame, so its slot cannot be freed and taken by another task while the carrier runs.
  if (lifetime >= kLastFrames) {
    if (child) {
      MoveQuad(&child->position, &task->position);
      child->lifetime = kCarriedChildFrames;
      child->scale_factor = task->scale_factor;
    }
  } else if (child) {
    KillTask(child, 0);
    task->linked_task = nullptr;
    task->trail_previous = nullptr;
  }
  if (descriptor->play_flags & TaskDescriptor::kEndless) {
    task->lifetime = static_cast<u16>(task->lifetime + 1);
  }
}

}  // namespace lifted
