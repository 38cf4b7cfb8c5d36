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
  FIELD(0x070, scale_step, Vec4);
  FIELD(0x0E0, colour_step, Vec4);
};

constexpr F32 kFullChannel = 255.0f;

}  // namespace

// Relies on the spawn having stored the descriptor and the starting scale and colour, since only
// per-frame steps are worked out here.
void InitTweenEffect::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<TweenFields> tween = task.As<TweenFields>();
  task->hit_routine = nullptr;
  task->collision_mode = 0;
  task->collision_active = 0;
  task->second_pass_routine = nullptr;
  task->lifetime = descriptor->cycle_length;
  task->update_routine = UpdateTweenEffect;
  // Holds the whole change at first; the loop below turns it into a step per frame.
  VectorSubtract(&tween->scale_step, &descriptor->scale_end, &descriptor->scale_start);
  for (i32 axis = 0; axis < 3; ++axis) {
    const Ptr<F32> step = &tween->scale_step->x + axis;
    // Growing from 1 to 4 with a key time of 30 gives 0.1 a frame; a key time of 0 gives no change
    // and avoids dividing by zero.
    const u32 frames = descriptor->scale_key_times[axis];
    *step = frames != 0 ? *step / UnsignedToFloat(frames) : F32(0.0f);
  }
  for (i32 c = 0; c < 4; ++c) {
    (&tween->colour_step->x)[c] = descriptor->colour_end[c] - descriptor->colour_start[c];
  }
  for (i32 c = 0; c < 4; ++c) {
    const u32 lifetime = descriptor->cycle_length;
    const u32 delay = descriptor->colour_key_times[c];
    // A channel that waits has only the remaining frames for its change: lifetime 60 and delay 20
    // divide by 40. A delay at or past the lifetime uses the whole lifetime, which keeps the
    // unsigned difference from reaching 0 or wrapping.
    const u32 divisor = delay != 0 && delay < lifetime ? lifetime - delay : lifetime;
    const Ptr<F32> step = &tween->colour_step->x + c;
    *step = *step / ToFloat(static_cast<i32>(divisor));
  }
  // Alpha starts from the descriptor even when the caller gave a colour.
  task->colour->w = descriptor->colour_start[3];
  RandomizeTaskMotion(task);
}

void UpdateTweenEffect::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<TweenFields> tween = task.As<TweenFields>();
  const u32 phase = static_cast<u32>(StepTaskFrame(task, descriptor));
  // Added before the damping, so a step changed below first counts in the next frame. From its key
  // time on, an axis has its step multiplied again in each update.
  VectorAdd(&task->scale, &task->scale, &tween->scale_step);
  for (i32 axis = 0; axis < 3; ++axis) {
    if (phase < descriptor->scale_key_times[axis]) continue;
    const Ptr<F32> step = &tween->scale_step->x + axis;
    *step = *step * ScaleStepDamping[axis];
  }
  for (i32 c = 0; c < 4; ++c) {
    if (phase < descriptor->colour_key_times[c]) continue;
    const Ptr<F32> channel = &task->colour->x + c;
    const F32 value = *channel + (&tween->colour_step->x)[c];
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
