// Task types that show their descriptor's models: the static task, which only lives, the
// flipbook, which steps through the models with its own ticks, and the synced flipbook, which
// steps with the battle's frames so that all its kind show the same model.
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/task.h"

namespace lifted {

namespace {

constexpr u16 kHeldFrames = 2;

bool StartsPlainLight(Ptr<TaskRecord> task) {
  const u8 flags = task->spawn_flags;
  return (flags & TaskRecord::kFirstFrame) && (flags & TaskRecord::kPlainSpawn);
}

void HoldIfEndless(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor) {
  if (descriptor->play_flags & TaskDescriptor::kEndless) task->lifetime = kHeldFrames;
}

}  // namespace

u32 InitStaticTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  task->lifetime = descriptor ? descriptor->cycle_length.Load() : kHeldFrames;
  if (task->lifetime < 2) task->lifetime = kHeldFrames;
  task->update_routine = UpdateStaticTask;
  return UpdateStaticTask.pc;
}

void UpdateStaticTask::Body(Ptr<TaskRecord> task) { HoldIfEndless(task, task->descriptor); }

u32 InitFlipbookTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  task->update_routine = UpdateFlipbookTask;
  task->lifetime = descriptor->cycle_length;
  return UpdateFlipbookTask.pc;
}

void UpdateFlipbookTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  if (StartsPlainLight(task)) {
    StartTaskAreaEffect(task, descriptor->colour_middle, descriptor->cycle_length,
                        descriptor->light_strength);
  }
  const i32 step = StepTaskFrame(task, descriptor);
  const i32 model = LookupTaskFrame(descriptor, step);
  const F32 factor = task->scale_factor;
  task->model = &modelTable[model];
  if (factor != 1.0f) {
    // One quadword each way: w is carried over unscaled.
    Local<Vec4> scale;
    MoveQuad(scale, &descriptor->scale_start);
    scale->x = scale->x * factor;
    scale->y = scale->y * factor;
    scale->z = scale->z * factor;
    MoveQuad(&task->scale, scale);
  }
  HoldIfEndless(task, descriptor);
}

void InitSyncedFlipbookTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  task->update_routine = UpdateSyncedFlipbookTask;
  task->lifetime = descriptor->cycle_length;
}

void UpdateSyncedFlipbookTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  if (StartsPlainLight(task)) {
    StartTaskAreaEffect(task, descriptor->colour_start, descriptor->cycle_length,
                        descriptor->light_strength);
  }
  const u32 count = descriptor->model_count;
  const u32 frame = BattleFrameCounter;
  const u32 k = count == 0 ? 0 : frame % count;
  task->model = &modelTable[descriptor->first_model + k];
  HoldIfEndless(task, descriptor);
}

}  // namespace lifted
