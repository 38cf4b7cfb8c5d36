// The frame of every task: lifetimes and cooldowns, the list of the tasks that ran, their update,
// frame animation, area effect, child emission and hits; then the second pass, which turns kill
// requests into the dying state.
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/task.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr u16 kEndedCooldown = 2;
constexpr u16 kDyingFrames = 2;
constexpr i32 kStopAtOnce = 0;

enum AnimMode : u16 { kLoops = 0x10, kCountsSubFrames = 0x20 };

// Counts a non-zero lifetime down; at 0 the slot is freed. Returns whether the task ended.
bool CountLifetime(Ptr<TaskRecord> task) {
  if (task->lifetime == 0) return false;
  const u16 left = static_cast<u16>(task->lifetime - 1);
  task->lifetime = left;
  if (left != 0) return false;
  task->slotNumber = 0;
  task->freeCooldown = kEndedCooldown;
  StopSoundSlot(task->soundSlot, kStopAtOnce);
  return true;
}

void StepFrameAnimation(Ptr<TaskRecord> task) {
  if (task->spawnFlags & TaskRecord::kFirstFrame) return;
  if (task->animFirstFrame == 0 || task->animStep <= 0) return;
  if (task->animTick < task->animTicksPerStep) {
    task->animTick = static_cast<u8>(task->animTick + 1);
    return;
  }
  if (task->animFrame < task->animEndFrame) {
    task->animFrame = static_cast<i16>(task->animFrame + task->animStep);
    if (task->animMode & kCountsSubFrames) {
      task->animSubCounter = static_cast<u16>(task->animSubCounter + 1);
    }
  } else if (task->animMode & kLoops) {
    task->animFrame = static_cast<i16>(task->animLoopFrame.Load());
    if (task->animMode & kCountsSubFrames) task->animSubCounter = task->animSubStart;
  }
  task->animTick = 0;
}

// A positive duration gives one effect of that many frames when the task starts, a negative one a
// one-frame effect every frame.
void StartOwnAreaEffect(Ptr<TaskRecord> task) {
  if (!(task->areaEffectStrength > 0.0f)) return;
  const i16 duration = task->areaEffectDuration;
  if (duration > 0) {
    if (task->spawnFlags & TaskRecord::kFirstFrame) {
      StartTaskAreaEffect(task, task->areaEffectParams, duration, task->areaEffectStrength);
    }
  } else if (duration < 0) {
    StartTaskAreaEffect(task, task->areaEffectParams, 1, task->areaEffectStrength);
  }
}

void EmitChild(Ptr<TaskRecord> task) {
  if (task->emitFadeFrames == 0) return;
  const u32 period = static_cast<u32>(task->emitInterval) + 1;
  if (BattleFrameCounter % period != 0) return;
  EmitChildTask(task, task->emitFadeFrames, task->emitColourScale);
}

void RunFirstPass(Ptr<TaskRecord> task) {
  if (task->slotNumber == 0) {
    if (task->freeCooldown != 0) task->freeCooldown = static_cast<u16>(task->freeCooldown - 1);
    return;
  }
  if (CountLifetime(task)) return;
  if (task->flags & TaskRecord::kFrozen) return;
  // Listed before its update, so a task that kills itself still counts for this frame.
  activeTaskList[activeTaskCount] = task;
  activeTaskCount = activeTaskCount + 1;
  if (task->updateRoutine) task->updateRoutine(task);
  StepFrameAnimation(task);
  StartOwnAreaEffect(task);
  EmitChild(task);
  if (task->collisionActive != 0 && ProcessTaskHits(task) != 0) return;
  if (task->segmentHit == 0) task->contactMode = 0;
  if (task->spawnFlags & TaskRecord::kFirstFrame) {
    task->spawnFlags = static_cast<u8>(task->spawnFlags & ~TaskRecord::kFirstFrame);
  }
}

void RunSecondPass(Ptr<TaskRecord> task) {
  if (task->slotNumber == 0) return;
  if (task->secondPassRoutine) task->secondPassRoutine(task);
  const u8 flags = task->flags;
  if (!(flags & TaskRecord::kKillRequested)) return;
  task->lifetime = kDyingFrames;
  task->flags = static_cast<u8>((flags & ~TaskRecord::kKillRequested) | TaskRecord::kDying);
}

}  // namespace

void RunTasks::Body() {
  activeTaskCount = 0;
  for (i32 i = 0; i < TaskPool.kCount; ++i) {
    LoopHead();
    RunFirstPass(&TaskPool[i]);
  }
  for (i32 i = 0; i < TaskPool.kCount; ++i) {
    LoopHead();
    RunSecondPass(&TaskPool[i]);
  }
}

}  // namespace lifted
