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
  task->slot_number = 0;
  task->free_cooldown = kEndedCooldown;
  StopSoundSlot(task->sound_slot, kStopAtOnce);
  return true;
}

void StepFrameAnimation(Ptr<TaskRecord> task) {
  if (task->spawn_flags & TaskRecord::kFirstFrame) return;
  if (task->anim_first_frame == 0 || task->anim_step <= 0) return;
  if (task->anim_tick < task->anim_ticks_per_step) {
    task->anim_tick = static_cast<u8>(task->anim_tick + 1);
    return;
  }
  if (task->anim_frame < task->anim_end_frame) {
    task->anim_frame = static_cast<i16>(task->anim_frame + task->anim_step);
    if (task->anim_mode & kCountsSubFrames) {
      task->anim_sub_counter = static_cast<u16>(task->anim_sub_counter + 1);
    }
  } else if (task->anim_mode & kLoops) {
    task->anim_frame = static_cast<i16>(task->anim_loop_frame.Load());
    if (task->anim_mode & kCountsSubFrames) task->anim_sub_counter = task->anim_sub_start;
  }
  task->anim_tick = 0;
}

// A positive duration gives one effect of that many frames when the task starts, a negative one a
// one-frame effect every frame.
void StartOwnAreaEffect(Ptr<TaskRecord> task) {
  if (!(task->area_effect_strength > 0.0f)) return;
  const i16 duration = task->area_effect_duration;
  if (duration > 0) {
    if (task->spawn_flags & TaskRecord::kFirstFrame) {
      StartTaskAreaEffect(task, task->area_effect_params, duration, task->area_effect_strength);
    }
  } else if (duration < 0) {
    StartTaskAreaEffect(task, task->area_effect_params, 1, task->area_effect_strength);
  }
}

void EmitChild(Ptr<TaskRecord> task) {
  if (task->emit_fade_frames == 0) return;
  const u32 period = static_cast<u32>(task->emit_interval) + 1;
  if (BattleFrameCounter % period != 0) return;
  EmitChildTask(task, task->emit_fade_frames, task->emit_colour_scale);
}

void RunFirstPass(Ptr<TaskRecord> task) {
  if (task->slot_number == 0) {
    if (task->free_cooldown != 0) task->free_cooldown = static_cast<u16>(task->free_cooldown - 1);
    return;
  }
  if (CountLifetime(task)) return;
  if (task->flags & TaskRecord::kFrozen) return;
  // Listed before its update, so a task that kills itself still counts for this frame.
  activeTaskList[activeTaskCount] = task;
  activeTaskCount = activeTaskCount + 1;
  if (task->update_routine) task->update_routine(task);
  StepFrameAnimation(task);
  StartOwnAreaEffect(task);
  EmitChild(task);
  if (task->collision_active != 0 && ProcessTaskHits(task) != 0) return;
  if (task->segment_hit == 0) task->contact_mode = 0;
  if (task->spawn_flags & TaskRecord::kFirstFrame) {
    task->spawn_flags = static_cast<u8>(task->spawn_flags & ~TaskRecord::kFirstFrame);
  }
}

void RunSecondPass(Ptr<TaskRecord> task) {
  if (task->slot_number == 0) return;
  if (task->second_pass_routine) task->second_pass_routine(task);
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
