// The tween effect: its scale and colour move from the descriptor's start values to its end
// values while it spins or holds a random orientation.
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D8078, ScaleStepDamping, F32[3]);

// What the tween keeps in the words that the task system leaves to the types.
struct TweenFields : Record {
  SIZE(0x180);
  FIELD(0x070, scaleStep, Vec4);
  FIELD(0x0E0, colourStep, Vec4);
};

constexpr F32 kFullChannel = 255.0f;

}  // namespace

void InitTweenEffect::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<TweenFields> tween = task.As<TweenFields>();
  task->hitRoutine = nullptr;
  task->collisionMode = 0;
  task->collisionActive = 0;
  task->secondPassRoutine = nullptr;
  task->lifetime = descriptor->cycleLength;
  task->updateRoutine = UpdateTweenEffect;
  VectorSubtract(&tween->scaleStep, &descriptor->scaleEnd, &descriptor->scaleStart);
  for (i32 axis = 0; axis < 3; ++axis) {
    const Ptr<F32> step = &tween->scaleStep->x + axis;
    const u32 frames = descriptor->scaleKeyTimes[axis];
    *step = frames != 0 ? *step / UnsignedToFloat(frames) : F32(0.0f);
  }
  for (i32 c = 0; c < 4; ++c) {
    (&tween->colourStep->x)[c] = descriptor->colourEnd[c] - descriptor->colourStart[c];
  }
  for (i32 c = 0; c < 4; ++c) {
    const u32 lifetime = descriptor->cycleLength;
    const u32 delay = descriptor->colourKeyTimes[c];
    const u32 divisor = delay != 0 && delay < lifetime ? lifetime - delay : lifetime;
    const Ptr<F32> step = &tween->colourStep->x + c;
    *step = *step / ToFloat(static_cast<i32>(divisor));
  }
  task->colour->w = descriptor->colourStart[3];
  RandomizeTaskMotion(task);
}

void UpdateTweenEffect::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<TweenFields> tween = task.As<TweenFields>();
  const u32 phase = static_cast<u32>(StepTaskFrame(task, descriptor));
  VectorAdd(&task->scale, &task->scale, &tween->scaleStep);
  for (i32 axis = 0; axis < 3; ++axis) {
    if (phase < descriptor->scaleKeyTimes[axis]) continue;
    const Ptr<F32> step = &tween->scaleStep->x + axis;
    *step = *step * ScaleStepDamping[axis];
  }
  for (i32 c = 0; c < 4; ++c) {
    if (phase < descriptor->colourKeyTimes[c]) continue;
    const Ptr<F32> channel = &task->colour->x + c;
    const F32 value = *channel + (&tween->colourStep->x)[c];
    *channel = value;
    if (value < 0.0f) {
      *channel = 0.0f;
    } else if (value > kFullChannel) {
      *channel = kFullChannel;
    }
  }
  StepTaskMotion(task);
}

}  // namespace lifted
