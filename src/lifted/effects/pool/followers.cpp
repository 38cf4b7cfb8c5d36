// Effects that follow their node with one attached task: the phase follower, which steers its task
// by a falling phase and bursts while it runs, the phase pulse, which adds pulse tasks at a period
// instead, and the staged follower, which walks its task's steps to the first stage's end and,
// once asked to end, on to the second's.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/matrix.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/task.h"

namespace lifted {

namespace {

constexpr i32 kKeepAlive = 2;
constexpr u16 kTaskFrames = 2;
constexpr F32 kFullAlpha = 128.0f;
enum EndState : u32 { kRunning = 0, kEnding = 1 };

// On the first and the last update of the ending, a task of the second kind at the effect.
void SpawnEndingTask(Ptr<EffectRecord> effect, Ptr<EffectDefinition> definition) {
  const u16 kind = definition->second_task_kind;
  const i32 left = effect->lifetime;
  if (kind != 0 && (left == 1 || left == definition->count + 1)) {
    SpawnTask(kind, 0, 0, Word(&effect->position), Word(&effect->angles), 0,
              Word(&definition->task_colour), 0, 0, 0);
  }
}

}  // namespace

GLOBAL(0x4D8608, PhaseFollowAngleOffset, F32);
GLOBAL(0x4D860C, PhaseFollowAnglePeriod, F32);
GLOBAL(0x4D8610, PhaseFollowStep, F32);
GLOBAL(0x4D8634, PhasePulseAngleOffset, F32);
GLOBAL(0x4D8638, PhasePulseAnglePeriod, F32);
GLOBAL(0x4D863C, PhasePulseStep, F32);
GLOBAL(0x4D8614, StagedFollowAngleOffset, F32);
GLOBAL(0x4D8618, StagedFollowAnglePeriod, F32);

// Without a node the effect ends at the next update.
void PhaseFollowEffectStart::Body(Ptr<EffectRecord> effect) {
  if (!effect->attach) {
    effect->lifetime = 0;
    return;
  }
  effect->lifetime = kKeepAlive;
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(PhaseFollowEffectUpdate.pc);
  effect->second_routine = nullptr;
  SpawnAttachedEffectTask(effect);
}

// The phase (the scale's x) falls on every update. While it lies in [0, 1) the effect lives,
// bursts below the definition's threshold and steers its task; outside, it ends over the
// definition's count of updates with a task of the second kind on the first and the last.
void PhaseFollowEffectUpdate::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  RefreshEffectMatrix(effect, {&PhaseFollowAngleOffset, &PhaseFollowAnglePeriod});
  const u32 state = effect->end_state;
  if (state == kEnding) {
    SpawnEndingTask(effect, definition);
  } else if (state == kRunning) {
    const F32 phase = effect->growth;
    if (phase >= 0.0f && phase < 1.0f) {
      effect->lifetime = kKeepAlive;
      if (definition->spread > phase) SpawnRandomEffectBurst(effect);
      BlendAttachedTask(effect);
    } else {
      effect->end_state = kEnding;
      effect->lifetime = definition->count + 2;
    }
  }
  effect->growth = effect->growth - PhaseFollowStep;
}

// Without a node the effect ends at the next update.
void PhasePulseEffectStart::Body(Ptr<EffectRecord> effect) {
  if (!effect->attach) {
    effect->lifetime = 0;
    return;
  }
  const Ptr<EffectDefinition> definition = effect->Definition();
  const u16 kind = definition->third_task_kind;
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(PhasePulseEffectUpdate.pc);
  effect->lifetime = kKeepAlive;
  effect->second_routine = nullptr;
  effect->end_state = kRunning;
  if (kind == 0) return;
  const Ptr<TaskRecord> task =
      SpawnTask(kind, 0, 0, 0, 0, 0, Word(&definition->task_colour), 0, 0, 0);
  if (task) {
    task->colour->w = kFullAlpha;
    AttachTaskObject(task, &effect->matrix);
  }
  effect->task = task;
}

// As the phase follower, but a pulse task every period of running updates while the phase is
// below the definition's limit, and a task steered straight from its kind's first keys to its last.
// The steered task is taken as it is, whether or not it still lives.
void PhasePulseEffectUpdate::Body(Ptr<EffectRecord> effect) {
  RefreshEffectMatrix(effect, {&PhasePulseAngleOffset, &PhasePulseAnglePeriod});
  const Ptr<EffectDefinition> definition = effect->Definition();
  const u32 state = effect->end_state;
  if (state == kEnding) {
    SpawnEndingTask(effect, definition);
  } else if (state == kRunning) {
    const F32 phase = effect->growth;
    if (phase < 0.0f || phase >= 1.0f) {
      effect->end_state = kEnding;
      effect->lifetime = definition->count + 2;
    } else {
      const u16 period = definition->task_count;
      const u16 pulses = effect->pulse_count;
      if (period != 0 && pulses % period == 0 && phase < definition->spread) {
        SpawnAttachedPulseTask(effect);
      }
      effect->pulse_count = static_cast<u16>(pulses + 1);
      const Ptr<TaskRecord> task = effect->task;
      if (task) {
        const Ptr<TaskDescriptor> keys = task->descriptor;
        VectorLerp(&task->scale, &keys->scale_start, &keys->scale_end, phase);
        task->colour->w = LerpFloatOfEffects(keys->colour_start[3], keys->colour_end[3], phase);
        task->lifetime = kTaskFrames;
      }
      effect->lifetime = kKeepAlive;
    }
  }
  effect->growth = effect->growth - PhasePulseStep;
}

// The pulse task is not kept: its kind's lifetime ends it.
void SpawnAttachedPulseTask::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  const Ptr<TaskRecord> task =
      SpawnTask(definition->task_kind, 0, 0, 0, 0, 0, Word(&definition->task_colour), 0, 0, 0);
  if (task) AttachTaskObject(task, &effect->matrix);
}

// The task takes the definition's colour as its light too.
i32 StagedFollowEffectStart::Body(Ptr<EffectRecord> effect) {
  if (!effect->attach) {
    effect->lifetime = 0;
    return 0;
  }
  const Ptr<EffectDefinition> definition = effect->Definition();
  effect->second_routine = nullptr;
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(StagedFollowEffectUpdate.pc);
  const Ptr<TaskRecord> task =
      SpawnTask(definition->task_kind, 0, 0, 0, 0, 0, Word(&definition->task_colour), 0, 0, 0);
  if (task) {
    AttachTaskObject(task, &effect->matrix);
    MoveQuad(&task->light_colour, &definition->task_colour);
  }
  effect->task = task;
  effect->lifetime = kKeepAlive;
  return kKeepAlive;
}

// The task counts as living while its slot is in use and has a kind; each step is one update.
void StagedFollowEffectUpdate::Body(Ptr<EffectRecord> effect) {
  const Ptr<TaskRecord> task = effect->task;
  if (!task || !task->descriptor || task->slot_number == 0) return;
  task->lifetime = kTaskFrames;
  RefreshEffectMatrix(effect, {&StagedFollowAngleOffset, &StagedFollowAnglePeriod});
  const Ptr<TaskDescriptor> stages = task->descriptor;
  const u16 step = task->sequence_tick;
  switch (effect->state) {
    case EffectRecord::kRunning:
      if (step < stages->scale_key_times[0]) task->sequence_tick = static_cast<u16>(step + 1);
      effect->lifetime = kKeepAlive;
      break;
    case EffectRecord::kEndRequested:
      effect->lifetime = kKeepAlive;
      effect->state = EffectRecord::kEnding;
      break;
    case EffectRecord::kEnding:
      if (step < stages->cycle_length) {
        effect->lifetime = kKeepAlive;
        task->sequence_tick = static_cast<u16>(step + 1);
      }
      break;
    default: break;
  }
  AnimateTaskScaleAlpha(task);
}

}  // namespace lifted
