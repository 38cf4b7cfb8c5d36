// The wanderer: launched along its rotation while it grows, it then wanders by a pattern of
// headings about its launch yaw with a drawn climb, between a least and a greatest speed, and ends
// at the end of its life, on a hit or on touching anything but, for a while, its owner.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/tables.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Runs a projectile in two phases recorded in its own words of the task record: a launch that
// slows and grows, then a wander pushed along headings picked by random draws. Init stores the
// launch yaw, the growth per frame and one pattern row, then hands over to the update routine. In
// both phases a step moves the task, damps its velocity and measures its speed, after which the
// update adds the spin. A spent lifetime, a hit and an accepted contact all lead to
// EndWandererTask.
enum Phase : i32 { kLaunch = 0, kWander = 1 };

constexpr u8 kCoreFlag = 0x80;          // of flags
constexpr u16 kOwnerContacts = 0x0002;  // of type_flags
constexpr i32 kWandererCollision = 7;
// A draw is taken modulo n << 14 and shifted right by 14, giving 0 to n - 1 for a draw that is not
// negative: with n = 3, a remainder of 40000 becomes 2.
constexpr i32 kPatternSpan = 5 << 14, kCountdownSpan = 3 << 14, kDrawShift = 14;
constexpr i32 kCountdownUnit = 30;
// There is one more choice than there are steps: a draw of 12 names no step, so the wanderer
// coasts without steering until the next draw.
constexpr i32 kPatternSteps = 12, kStepChoices = 13, kClimbChoices = 6;
constexpr F32 kTableSteps = 4096.0f;
constexpr i32 kTableMask = 0xFFF, kCosineOffset = 1024;

Ptr<WandererParams> ParamsOf(Ptr<TaskRecord> task) {
  return task->spawn_params.Load().As<WandererParams>();
}
Ptr<WandererWords> WordsOf(Ptr<TaskRecord> task) { return task.As<WandererWords>(); }

F32 LengthOf(Ptr<Vec4> v) { return Sqrt((v->x * v->x + v->y * v->y) + v->z * v->z); }

// Moves by the velocity, then slows it by the factor of each frame.
void MoveAndDamp(Ptr<TaskRecord> task, Ptr<WandererParams> params) {
  AddXyz(&task->position, &task->position, &task->velocity);
  ScaleXyz(&task->velocity, &task->velocity, params->damping);
}

// The direction is the velocity over its speed.
void DirectionFromVelocity(Ptr<TaskRecord> task, F32 speed) {
  ScaleXyz(&task->direction, &task->velocity, 1.0f / speed);
}

// The turn toward the pattern's heading and a push along it with the drawn climb.
void Steer(Ptr<TaskRecord> task, Ptr<WandererParams> params, Ptr<i8> pattern, i32 step, i32 climb,
           F32 base_yaw) {
  // The pattern entry is an index into the yaw offsets. The offset is added to the launch yaw, not
  // the present one, so successive headings do not accumulate.
  Local<F32> heading;
  *heading = base_yaw + WanderYawOffsets[pattern[step]];
  HoldAngleInInterval(heading, WanderHeadingWrap);
  const F32 t = *heading;
  const F32 yaw = task->rotation->y;
  Local<Vec4> push;
  // The mask brings a negative index into one turn: minus a quarter turn gives -1024, which
  // becomes 3072. The cosine is read 1024 entries further on, so the table must reach index 5119.
  const i32 i = Trunc((t * kTableSteps) / WanderTurn) & kTableMask;
  push->x = SineTable[i];
  push->w = 1.0f;
  push->z = SineTable[i + kCosineOffset];
  push->y = WanderClimbs[Rem(climb, kClimbChoices)];
  // The difference is held by its own bounds, a whole turn taken off above.
  Local<AngleInterval> bounds;
  bounds->upper = WanderDifferenceUpper;
  bounds->period_down = WanderTurn;
  bounds->lower = WanderDifferenceLower;
  bounds->period_up = WanderDifferenceUp;
  Local<F32> difference;
  *difference = t - yaw;
  HoldAngleInInterval(difference, bounds);
  // Only a share of the difference is turned per frame: at a rate of 0.25, a difference of 0.8
  // moves the yaw by 0.2. The push already points along the full heading.
  task->rotation->y = yaw + params->turn_rate * *difference;
  HoldAngleInInterval(&task->rotation->y, WanderYawWrap);
  ScaleXyz(push, push, params->thrust);
  AddXyz(&task->velocity, &task->velocity, push);
}

}  // namespace

// The game tests the address of the source's head plus 16: a source of 0 is read all the same.
void InitWandererTask::Body(Ptr<TaskRecord> task) {
  const Ptr<ShotEffects> source = task->spawn_target.Load().As<ShotEffects>();
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<WandererParams> params = ParamsOf(task);
  if (source.address + 16 != 0) {
    task->shot_target = source->target;
    task->fire_effect = source->fire_effect;
    task->impact_effect = source->end_effect;
  }
  task->speed = params->launch_speed;
  task->lifetime = params->lifetime;
  // This must come before rotation x and z are cleared below: the launch direction is taken from
  // the angles as spawned, and only the yaw is kept afterwards.
  AnglesToDirection(&task->direction, &task->rotation);
  ScaleXyz(&task->velocity, &task->direction, task->speed);
  task->contact_routine = WandererContact.As<void(Ptr<TaskRecord>, i32, u32)>();
  SetTaskCollision(task, kWandererCollision);
  const F32 frames = UnsignedToFloat(descriptor->cycle_length);
  task->hit_routine = WandererTaskHit.As<void(Ptr<TaskRecord>, i32)>();
  const Ptr<WandererWords> words = WordsOf(task);
  for (i32 axis = 0; axis < 3; ++axis) {
    words->growth[axis] =
        ((&descriptor->scale_end->x)[axis] - (&descriptor->scale_start->x)[axis]) / frames;
  }
  task->rotation->x = 0.0f;
  task->rotation->z = 0.0f;
  words->base_yaw = task->rotation->y;
  task->flags = static_cast<u8>(task->flags | kCoreFlag);
  words->pattern = PickWanderPattern();
  task->update_routine = UpdateWandererTask;
}

Ptr<i8> PickWanderPattern::Body() {
  const i32 row = Rem(RandomNext(), kPatternSpan) >> kDrawShift;
  return WanderPatterns[row];
}

void UpdateWandererTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const u16 frame = task->sequence_tick;
  const Ptr<WandererParams> params = ParamsOf(task);
  task->sequence_tick = static_cast<u16>(frame + 1);
  if (frame == 0) return;
  // From this frame on WandererContact skips its same-side test, so touching the owner's side ends
  // the task too.
  if (frame >= params->arm_frame)
    task->type_flags = static_cast<u16>(task->type_flags | kOwnerContacts);
  const Ptr<WandererWords> words = WordsOf(task);
  const i32 phase = words->phase;
  if (phase == kWander) {
    // The step uses values drawn earlier, and a new draw takes effect in the next frame. A
    // countdown of 30 therefore serves 31 frames: 30 that count down to 0 and the one that draws
    // again.
    WandererWanderStep(task, words->pattern, words->step, words->climb, words->base_yaw);
    const i32 countdown = words->countdown;
    if (countdown <= 0) {
      words->countdown =
          (Rem(RandomNext(), kCountdownSpan) >> kDrawShift) * kCountdownUnit + kCountdownUnit;
      words->step = Rem(RandomNext(), kStepChoices);
      words->climb = Rem(RandomNext(), kClimbChoices);
    } else {
      words->countdown = countdown - 1;
    }
  } else if (phase == kLaunch) {
    WandererLaunchStep(task);
    if (task->sequence_tick < descriptor->cycle_length) {
      const F32 x = task->scale->x + words->growth[0];
      const F32 y = task->scale->y + words->growth[1];
      const F32 z = task->scale->z + words->growth[2];
      task->scale->x = x;
      task->scale->y = y;
      task->scale->z = z;
    }
    if (params->wander_frame < task->sequence_tick) words->phase = kWander;
  }
  VectorAdd(&task->rotation, &task->rotation, task->descriptor.Load()->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    HoldAngleInInterval(&task->rotation->x + axis, &WandererSpinWraps[axis]);
  }
  // A task already being killed or dying is left alone, so running out of life does not spawn its
  // impact effect again.
  const bool ending = task->flags & (TaskRecord::kKillRequested | TaskRecord::kDying);
  if (task->lifetime < 2 && !ending) EndWandererTask(task);
}

void WandererLaunchStep::Body(Ptr<TaskRecord> task) {
  MoveAndDamp(task, ParamsOf(task));
  const F32 speed = LengthOf(&task->velocity);
  task->speed = speed;
  if (speed > 0.0f) {
    DirectionFromVelocity(task, speed);
    return;
  }
  RandomizeTaskDirection(task);  // the velocity stays zero
}

void WandererWanderStep::Body(Ptr<TaskRecord> task, Ptr<i8> pattern, i32 step, i32 climb,
                              F32 base_yaw) {
  const Ptr<WandererParams> params = ParamsOf(task);
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  MoveAndDamp(task, params);
  if (static_cast<u32>(step) < kPatternSteps) Steer(task, params, pattern, step, climb, base_yaw);
  const F32 speed = LengthOf(&task->velocity);
  task->speed = speed;
  // The least speed grows with the task: a radius of 2 at scale 1.5 asks for 3. Below it the
  // direction is randomized, and the velocity is not rebuilt from it here.
  const F32 least = descriptor->collision_radius * task->scale->x;
  if (least > speed) {
    RandomizeTaskDirection(task);
    return;
  }
  // The direction is needed before the cap, because the capped velocity is rebuilt from it: at
  // speed 10 with a cap of 8, the velocity is divided by 10 and multiplied by 8.
  DirectionFromVelocity(task, speed);
  if (speed > params->max_speed) {
    task->speed = params->max_speed;
    VectorScale(&task->velocity, &task->direction, params->max_speed);
  }
}

i32 EndWandererTask::Body(Ptr<TaskRecord> task) {
  const i32 effect = static_cast<i32>(task->impact_effect.Load());
  if (effect > 0) {
    SpawnEffect(static_cast<i16>(effect), task->side, static_cast<i8>(task->owner.Load()),
                task->damage_record, &task->position, nullptr, nullptr, nullptr, 0);
  }
  return KillTask(task, 0);
}

i32 WandererTaskHit::Body(Ptr<TaskRecord> task) { return EndWandererTask(task); }

i32 WandererContact::Body(Ptr<TaskRecord> task, i32 kind, u32 other) {
  if (!task) return static_cast<i32>(RunningContext().Word(reg::v0));
  const u8 flags = task->flags;
  if (flags & TaskRecord::kKillRequested) return 1;
  if (flags & TaskRecord::kDying) return 2;
  if (!(task->type_flags & kOwnerContacts)) {
    const i32 same = IsTaskSameSide(task, kind, other);
    if (same != 0) return same;
  }
  // The unsigned comparison accepts kinds 1 to 3 in one test; kind 0 wraps to a huge value and
  // falls through to return 1.
  if (static_cast<u32>(kind - 1) <= 2) return EndWandererTask(task);
  return kind < 4 ? 1 : 0;
}

}  // namespace lifted
