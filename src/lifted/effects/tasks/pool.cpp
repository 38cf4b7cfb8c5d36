// The task pool: clearing it, finding and handing out free slots, and the requests and settings
// that task types and effect code make on a task.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/task.h"
#include "lifted/render/tasks/routines.h"

namespace lifted {

namespace {

constexpr u8 kNoSound = 80;
constexpr i32 kPoolBlocks = 6;  // of 64 bytes: one record
constexpr i32 kSameOwnerRecord = 3;

}  // namespace

void InitTasks::Body() {
  ClearWords(&TaskPool[0], TaskPool.kCount * SizeOf<TaskRecord>() / 4);
  activeTaskCount = 0;
  taskAllocCursor = 0;
}

// A slot just freed waits out its cooldown before it is handed out again.
i32 IsTaskSlotFree::Body(Ptr<TaskRecord> task) {
  if (task->slot_number > 0) return 0;
  return task->free_cooldown == 0 ? 1 : 0;
}

Ptr<TaskRecord> AllocTaskSlot::Body(Ptr<i16> slot_number) {
  const Ptr<TaskRecord> task = FindFreeSlot(&taskAllocCursor, &TaskPool[0], SizeOf<TaskRecord>(),
                                            TaskPool.kCount, Fn<i32(Ptr<void>)>(IsTaskSlotFree.pc))
                                   .As<TaskRecord>();
  // The cursor moves on even when no slot was found.
  const i32 next = taskAllocCursor + 1;
  taskAllocCursor = next > TaskPool.kCount - 1 ? 0 : next;
  if (!task) return task;
  *slot_number = static_cast<i16>(next);
  FillBlocks64(task, kPoolBlocks);
  task->sound_slot = kNoSound;
  task->draw_routine = DrawTaskModel;
  task->spawn_frame = static_cast<u16>(BattleFrameCounter.Load());
  task->scale_factor = 1.0f;
  return task;
}

Ptr<TaskRecord> AllocTask::Body() {
  Local<i16> slot_number;
  const Ptr<TaskRecord> task = AllocTaskSlot(slot_number);
  if (task) task->slot_number = *slot_number;
  return task;
}

// Only a request: the runner turns it into the dying state (RunTasks).
i32 KillTask::Body(Ptr<TaskRecord> task, i32 reason) {
  if (!task) return 0;
  const u8 flags = task->flags;
  if (flags & (TaskRecord::kKillRequested | TaskRecord::kDying)) return 0;
  task->flags = static_cast<u8>(flags + 1);
  if (task->kill_routine) task->kill_routine(task, reason);
  return 1;
}

u8 AttachTaskMatrix::Body(Ptr<TaskRecord> task, Ptr<Matrix4> matrix) {
  if (!task) return 0;
  task->attach_target = matrix;
  const u8 mode = task->attach_mode | TaskRecord::kAttached;
  task->attach_mode = mode;
  return mode;
}

u8 AttachTaskObject::Body(Ptr<TaskRecord> task, Ptr<Matrix4> matrix) {
  if (!task) return 0;
  task->attach_target = matrix;
  const u8 mode = (task->attach_mode & 0x3F) | TaskRecord::kRelativeToTarget;
  task->attach_mode = mode;
  return mode;
}

void SetTaskCollision::Body(Ptr<TaskRecord> task, i32 mode) {
  if (!task) return;
  if (task->flags & (TaskRecord::kKillRequested | TaskRecord::kDying)) return;
  task->collision_mode = static_cast<u8>(mode);
  task->collision_active = mode != 0 ? 1 : 0;
}

// Side 3 compares the owners of two records; any other side compares the owner with a number.
i32 IsTaskSameSide::Body(Ptr<TaskRecord> task, i32 side, u32 owner) {
  if (task->side != side) return 0;
  if (side == kSameOwnerRecord) return Ptr<TaskRecord>(owner)->owner == task->owner ? 1 : 0;
  return owner == task->owner ? 1 : 0;
}

}  // namespace lifted
