// The drifting tasks: a velocity scaled by a factor each frame and pushed by fixed increments,
// the spin of the kind and an alpha that fades over the life; and the drifting flip-book particle,
// whose speed is reset each frame before two fixed pushes bend it.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The draw is reduced to 0 to 99 and compared with 50, so the two tumble spins are equally likely.
constexpr i32 kCoinSides = 100, kCoinHalf = 50;
// Reducing a draw by the count times 16384 and shifting it down by 14 picks a variant from its
// higher bits: with 3 variants, a draw of 40000 stays below 49152 and gives variant 2.
constexpr i32 kVariantSpacing = 16384;  // a draw spread over the variants in steps of this
constexpr i32 kVariantShift = 14;
constexpr i32 kWholeColour = 0, kAlphaOnly = 3;
constexpr i32 kPlainSegments = 0, kEasedSegments = 2;

// Steps through x, y and z as adjacent floats, so `wraps` must hold three intervals in that order.
void WrapAngles(Ptr<TaskRecord> task, Ptr<AngleInterval> wraps) {
  for (i32 axis = 0; axis < 3; ++axis) HoldAngleInInterval(&task->rotation->x + axis, &wraps[axis]);
}

}  // namespace

// The setup must come first, because the fade rate divides by the lifetime it stores. An alpha of
// 128 over 64 frames loses 2 a frame and reaches 0 as the life ends.
void InitDriftTask::Body(Ptr<TaskRecord> task) {
  SetupTaskMotion(task, task->descriptor, task->spawn_params.Load().As<MotionParams>());
  task->alpha_rate = task->colour->w / UnsignedToFloat(task->lifetime);
  SetTaskCollision(task, 0);
  task->second_pass_routine = nullptr;
  task->hit_routine = nullptr;
  task->update_routine = UpdateDriftTask;
}

// A lifetime of 0 in the parameters leaves the task as it was, and no random number is drawn.
// Otherwise one draw sets the speed, and a second is taken only when there are several models, so
// the order of the draws matters to the shared sequence.
void SetupTaskMotion::Body(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor,
                           Ptr<MotionParams> params) {
  const u16 life = params->lifetime;
  if (life == 0) {
    RunningContext().SetWord(reg::v0, 0);
    return;
  }
  task->lifetime = life;
  const F32 fraction = RandomFraction();
  const F32 low = params->speed_low;
  task->speed = low + (params->speed_high - low) * fraction;
  // The parameter holds a float's bits in an integer field; they are reinterpreted, not converted.
  task->acceleration = F32::FromBits(params->speed_term);
  const i32 count = descriptor->model_count;
  if (count >= 2) {
    const i32 base = descriptor->first_model;
    const i32 draw = RandomNext();
    const i32 index = base + (Rem(draw, count * kVariantSpacing) >> kVariantShift);
    task->model = &modelTable[index];
  }
  AnglesToDirection(&task->direction, &task->rotation);
  // The speed is not applied here: a drifting task makes its first move by the bare direction,
  // while the tumbling start scales it afterwards.
  VectorCopy(&task->velocity, &task->direction);
}

// The position moves by the velocity left from the frame before. The pushes come after the
// scaling, so they are first damped a frame later: with a factor of 0.5 and a push of 1, the
// velocity on that axis settles towards 2.
void UpdateDriftTask::Body(Ptr<TaskRecord> task) {
  const Ptr<MotionParams> params = task->spawn_params.Load().As<MotionParams>();
  VectorAdd(&task->position, &task->position, &task->velocity);
  NormalizeAndScaleVelocity(&task->direction, &task->velocity, task->speed, task->acceleration);
  task->velocity->y = task->velocity->y + params->drift_y;
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  task->velocity->x = task->velocity->x + params->drift_x;
  VectorAdd(&task->rotation, &task->rotation, descriptor->spin.As<Vec4>());
  WrapAngles(task, DriftSpinWraps);
  task->colour->w = task->colour->w - task->alpha_rate;
}

void InitTumbleTask::Body(Ptr<TaskRecord> task) {
  SetupTaskMotion(task, task->descriptor, task->spawn_params.Load().As<MotionParams>());
  ScaleXyz(&task->velocity, &task->direction, task->speed);
  task->alpha_rate = task->colour->w / UnsignedToFloat(task->lifetime);
  SetTaskCollision(task, 0);
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  // The angles are replaced only now, since the setup took the direction from the old ones. Here
  // the descriptor's spin is a range, not a rate: a spin of 0.5 and a fraction of 0.75 give -0.25.
  for (i32 axis = 0; axis < 3; ++axis) {
    const F32 r = RandomFraction();
    const Ptr<F32> angle = &task->rotation->x + axis;
    *angle = descriptor->spin[axis] * (1.0f - r * 2.0f);
    HoldAngleInInterval(angle, &TumbleAngleWraps[axis]);
  }
  task->spin_rate[0] = 0.0f;
  task->spin_rate[1] = 0.0f;
  const i32 coin = Rem(RandomNext(), kCoinSides);
  task->spin_rate[2] = coin < kCoinHalf ? TumbleSpinSlow.Load() : TumbleSpinFast.Load();
  task->second_pass_routine = nullptr;
  task->update_routine = UpdateTumbleTask;
  task->hit_routine = nullptr;
}

// Its parameter record has the two pushes where a drifting particle's has them.
void UpdateTumbleTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  MoveDriftingParticle(task, task->spawn_params.Load().As<DriftParams>());
  AnimateDriftingParticle(task, descriptor);
}

// The sum of the two terms is a factor of each frame: 1 keeps the speed.
void NormalizeAndScaleVelocity::Body(Ptr<Vec4> direction, Ptr<Vec4> velocity, F32 first,
                                     F32 second) {
  // A negative sum would turn the velocity round, so it is held at 0. The direction is taken
  // before the scaling, while the velocity still has its length.
  F32 factor = first + second;
  if (factor < 0.0f) factor = 0.0f;
  VectorNormalize(direction, velocity);
  VectorScale(velocity, velocity, factor);
}

// Both pushes are added after the scaling, so the stored direction does not include them until the
// next update.
void MoveDriftingParticle::Body(Ptr<TaskRecord> task, Ptr<DriftParams> params) {
  Local<Vec4[2]> pushes;
  VectorAdd(&task->position, &task->position, &task->velocity);
  NormalizeAndScaleVelocity(&task->direction, &task->velocity, task->speed, task->acceleration);
  VectorScale(&pushes[0], FirstPushDirection, params->first_push);
  VectorAdd(&task->velocity, &task->velocity, &pushes[0]);
  VectorScale(&pushes[1], SecondPushDirection, params->second_push);
  VectorAdd(&task->velocity, &task->velocity, &pushes[1]);
}

void AnimateDriftingParticle::Body(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor) {
  const i32 step = StepTaskFrame(task, descriptor);
  const i32 model = LookupTaskFrame(descriptor, step);
  const i32 period = descriptor->cycle_length;
  // Runs from 0 at the first step to 1 at the last: step 15 of a period of 31 gives 0.5.
  const F32 t = ToFloat(step) / ToFloat(period - 1);
  // With no models the game points before the sequence; such a task keeps the model it has.
  if (descriptor->model_count != 0) task->model = &modelTable[model];
  EvaluateKeyCurve(&task->scale->x, descriptor->scale_key_times, &descriptor->scale_start->x,
                   &descriptor->scale_middle->x, &descriptor->scale_end->x, period, 0, 3, t,
                   kEasedSegments);
  // The curve writes the scale afresh each frame, so the task's own factor has to be applied after
  // it.
  ScaleByTaskFactor(task);
  // A task that was given its colour keeps its red, green and blue; the curve then starts at
  // component 3 and drives the alpha alone.
  const i32 first = (task->flags & TaskRecord::kColourGiven) ? kAlphaOnly : kWholeColour;
  EvaluateKeyCurve(&task->colour->x, descriptor->colour_key_times, descriptor->colour_start,
                   descriptor->colour_middle, descriptor->colour_end, period, first, 4, t,
                   kPlainSegments);
  for (i32 axis = 0; axis < 3; ++axis) {
    const Ptr<F32> angle = &task->rotation->x + axis;
    *angle = *angle + task->spin_rate[axis];
    HoldAngleInInterval(angle, &ParticleSpinWraps[axis]);
  }
}

}  // namespace lifted
