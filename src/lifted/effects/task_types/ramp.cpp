// The ramping task: its scale and colour run from the descriptor's start toward its end, the
// scale by a rate per axis that decays once its ramp is done and each colour channel after its
// delay, while the task drifts and spins.
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Set-up turns the descriptor's start, middle and end values into steps per frame, and each update
// adds these to scale and colour before it moves the task. The scale steps live in the task's spin
// rates, the colour steps in its own words. The pushes are added to the velocity last, so they
// first show in the position of the next update.
constexpr F32 kFullChannel = 255.0f;

Ptr<RampWords> WordsOf(Ptr<TaskRecord> task) { return task.As<RampWords>(); }

}  // namespace

void InitRampTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<MotionParams> params = task->spawn_params.Load().As<MotionParams>();
  task->hit_routine = nullptr;
  task->collision_mode = 0;
  task->collision_active = 0;
  task->second_pass_routine = nullptr;
  const u16 length = descriptor->cycle_length;
  task->lifetime = length;
  task->update_routine = UpdateRampTask;
  Local<Vec4> span;
  VectorSubtract(span, &descriptor->scale_middle, &descriptor->scale_start);
  for (i32 axis = 0; axis < 3; ++axis) {
    const u16 frames = descriptor->scale_key_times[axis];
    // A start of 1 and a middle of 3 over 20 frames give 0.1 a frame; a key time of 0 gives a rate
    // of 0 instead of a division by zero.
    task->spin_rate[axis] = frames != 0 ? (&span->x)[axis] / UnsignedToFloat(frames) : 0.0f;
  }
  const Ptr<RampWords> words = WordsOf(task);
  VectorSubtract4(words->colour_rate.As<Vec4>(), descriptor->colour_end.As<Vec4>(),
                  descriptor->colour_start.As<Vec4>());
  for (i32 channel = 0; channel < 4; ++channel) {
    const u32 delay = descriptor->colour_key_times[channel];
    // A delayed channel covers its whole difference in the frames after the delay: from 200 to 0
    // with length 60 and delay 20, it changes by −200 / 40 = −5 a frame. A delay of 0, or one not
    // below the length, divides by the full length.
    const u32 frames = delay != 0 && delay < length ? length - delay : length;
    words->colour_rate[channel] = words->colour_rate[channel] / UnsignedToFloat(frames);
  }
  RandomizeTaskMotion(task);
  SetupTaskMotion(task, descriptor, params);
  task->colour->w = descriptor->colour_start[3];
}

// The motion is that of the drifting particle, made here step by step.
void UpdateRampTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  // The set-up reads this same record as MotionParams, so the two pushes are the words that it
  // calls drift_y and drift_x.
  const Ptr<DriftParams> pushes = task->spawn_params.Load().As<DriftParams>();
  RampTaskScaleAndColour(task, descriptor);
  Local<Vec4[2]> push;
  VectorAdd(&task->position, &task->position, &task->velocity);
  NormalizeAndScaleVelocity(&task->direction, &task->velocity, task->speed, task->acceleration);
  VectorScale(&push[0], FirstPushDirection, pushes->first_push);
  VectorAdd(&task->velocity, &task->velocity, &push[0]);
  VectorScale(&push[1], SecondPushDirection, pushes->second_push);
  VectorAdd(&task->velocity, &task->velocity, &push[1]);
}

void RampTaskScaleAndColour::Body(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor) {
  const i32 phase = StepTaskFrame(task, descriptor);
  for (i32 axis = 0; axis < 3; ++axis) {
    (&task->scale->x)[axis] = (&task->scale->x)[axis] + task->spin_rate[axis];
  }
  for (i32 axis = 0; axis < 3; ++axis) {
    // This frame's step is already added, so the decay first tells on the next update.
    if (phase >= descriptor->scale_key_times[axis]) {
      task->spin_rate[axis] = task->spin_rate[axis] * RampDecay[axis];
    }
  }
  const Ptr<RampWords> words = WordsOf(task);
  for (i32 channel = 0; channel < 4; ++channel) {
    if (phase < descriptor->colour_key_times[channel]) continue;
    const Ptr<F32> value = &task->colour->x + channel;
    *value = *value + words->colour_rate[channel];
    if (*value < 0.0f) {
      *value = 0.0f;
    } else if (*value > kFullChannel) {
      *value = kFullChannel;
    }
  }
  StepTaskMotion(task);
}

}  // namespace lifted
