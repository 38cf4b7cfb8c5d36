// The ramping task: its scale and colour run from the descriptor's start toward its end, the
// scale by a rate per axis that decays once its ramp is done and each colour channel after its
// delay, while the task drifts and spins.
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr F32 kFullChannel = 255.0f;

Ptr<RampWords> WordsOf(Ptr<TaskRecord> task) { return task.As<RampWords>(); }

}  // namespace

void InitRampTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<MotionParams> params = task->spawnParams.Load().As<MotionParams>();
  task->hitRoutine = nullptr;
  task->collisionMode = 0;
  task->collisionActive = 0;
  task->secondPassRoutine = nullptr;
  const u16 length = descriptor->cycleLength;
  task->lifetime = length;
  task->updateRoutine = UpdateRampTask;
  Local<Vec4> span;
  VectorSubtract(span, &descriptor->scaleMiddle, &descriptor->scaleStart);
  for (i32 axis = 0; axis < 3; ++axis) {
    const u16 frames = descriptor->scaleKeyTimes[axis];
    task->spinRate[axis] = frames != 0 ? (&span->x)[axis] / UnsignedToFloat(frames) : 0.0f;
  }
  const Ptr<RampWords> words = WordsOf(task);
  VectorSubtract4(words->colourRate.As<Vec4>(), descriptor->colourEnd.As<Vec4>(),
                  descriptor->colourStart.As<Vec4>());
  for (i32 channel = 0; channel < 4; ++channel) {
    const u32 delay = descriptor->colourKeyTimes[channel];
    const u32 frames = delay != 0 && delay < length ? length - delay : length;
    words->colourRate[channel] = words->colourRate[channel] / UnsignedToFloat(frames);
  }
  RandomizeTaskMotion(task);
  SetupTaskMotion(task, descriptor, params);
  task->colour->w = descriptor->colourStart[3];
}

// The motion is that of the drifting particle, made here step by step.
void UpdateRampTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<DriftParams> pushes = task->spawnParams.Load().As<DriftParams>();
  RampTaskScaleAndColour(task, descriptor);
  Local<Vec4[2]> push;
  VectorAdd(&task->position, &task->position, &task->velocity);
  NormalizeAndScaleVelocity(&task->direction, &task->velocity, task->speed, task->acceleration);
  VectorScale(&push[0], FirstPushDirection, pushes->firstPush);
  VectorAdd(&task->velocity, &task->velocity, &push[0]);
  VectorScale(&push[1], SecondPushDirection, pushes->secondPush);
  VectorAdd(&task->velocity, &task->velocity, &push[1]);
}

void RampTaskScaleAndColour::Body(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor) {
  const i32 phase = StepTaskFrame(task, descriptor);
  for (i32 axis = 0; axis < 3; ++axis) {
    (&task->scale->x)[axis] = (&task->scale->x)[axis] + task->spinRate[axis];
  }
  for (i32 axis = 0; axis < 3; ++axis) {
    if (phase >= descriptor->scaleKeyTimes[axis]) {
      task->spinRate[axis] = task->spinRate[axis] * RampDecay[axis];
    }
  }
  const Ptr<RampWords> words = WordsOf(task);
  for (i32 channel = 0; channel < 4; ++channel) {
    if (phase < descriptor->colourKeyTimes[channel]) continue;
    const Ptr<F32> value = &task->colour->x + channel;
    *value = *value + words->colourRate[channel];
    if (*value < 0.0f) {
      *value = 0.0f;
    } else if (*value > kFullChannel) {
      *value = kFullChannel;
    }
  }
  StepTaskMotion(task);
}

}  // namespace lifted
