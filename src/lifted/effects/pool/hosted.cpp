// The effect that a task hosts: the task is an invisible handle that the effect keeps alive, and
// the effect spawns bursts of the host's own kind around it and up to three companion tasks at
// fixed frames, until the host dies.
#include "lifted/effects/pool/matrix.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/task.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kKeepAlive = 2, kCompanions = 3;
constexpr u16 kHostFrames = 2;

// What a burst reads of the game's data: the divisor of its draws, the ranges its angles are
// brought into, and the fold of the world placement, whose offset is also the bound of x.
struct BurstConstants : Record {
  SIZE(0x28);
  FIELD(0x00, divisor, F32);
  FIELD(0x04, x_upper, F32);
  FIELD(0x08, fold_period, F32);
  FIELD(0x0C, x_step_down, F32);
  FIELD(0x10, x_lower, F32);
  FIELD(0x14, x_step_up, F32);
  FIELD(0x18, y_upper, F32);
  FIELD(0x1C, y_step_down, F32);
  FIELD(0x20, y_lower, F32);
  FIELD(0x24, y_step_up, F32);
};

// A burst task's pose and the locals of its world placement.
struct BurstFrame : Record {
  SIZE(0x70);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, angles, Vec4);
  FIELD(0x20, scale, Vec4);  // what the decomposition leaves; not used
  FIELD(0x30, placement, Matrix4);
};

}  // namespace

GLOBAL(0x4D86D0, HostedSpawnAngleOffset, F32);
GLOBAL(0x4D86D4, HostedSpawnAnglePeriod, F32);
GLOBAL(0x4D86D8, HostedAngleOffset, F32);
GLOBAL(0x4D86DC, HostedAnglePeriod, F32);
GLOBAL(0x4D86E0, HostedBurstConstants, BurstConstants);

namespace {

struct BurstDraw {
  F32 divisor;
  // The low half of a draw, turned about 0x7FFF: from -32768 to 32767 before the division.
  F32 Next() const { return ToFloat(0x7FFF - (RandomNext() & 0xFFFF)) / divisor; }
};

// No limit: the game's steps move the angle toward its range, and a NaN ends either loop.
F32 IntoRange(F32 angle, Ptr<F32> upper, Ptr<F32> step_down, Ptr<F32> lower, Ptr<F32> step_up) {
  if (angle > *upper) {
    do {
      LoopHead();
      angle = angle - *step_down;
    } while (angle > *upper);
  }
  if (*lower > angle) {
    do {
      LoopHead();
      angle = angle + *step_up;
    } while (*lower > angle);
  }
  return angle;
}

F32 Fold(F32 angle, F32 offset, F32 period) {
  const F32 shifted = angle + offset;
  const F32 turns = ToFloat(Trunc(shifted / period));
  return shifted - period * turns - offset;
}

// The pose relative to what the host is placed on, carried into the world and taken apart again.
void PlaceInWorld(Ptr<BurstFrame> frame, Ptr<TaskRecord> host, F32 offset, F32 period) {
  const Ptr<Matrix4> m = &frame->placement;
  Vu0MatrixCopy(m, &IdentityMatrix);
  Vu0MatrixRotateZ(m, m, Fold(frame->angles->z, offset, period));
  Vu0MatrixRotateX(m, m, Fold(-frame->angles->x, offset, period));
  Vu0MatrixRotateY(m, m, Fold(frame->angles->y, offset, period));
  Vu0MatrixTranslate(m, m, &frame->position);
  MatrixMultiply(m, host->attach_target, m);
  DecomposeMatrix(m, &frame->position, &frame->angles, &frame->scale);
}

// One task of a burst, five draws: the spread of x, y and z, then of the two angles.
void SpawnBurstTask(Ptr<EffectRecord> effect, Ptr<TaskDescriptor> descriptor, Ptr<TaskRecord> host,
                    Ptr<BurstFrame> frame, BurstDraw draw, F32 offset, F32 period) {
  const Ptr<BurstConstants> constants = &HostedBurstConstants;
  const F32 jx = descriptor->burst_spread[0] * draw.Next();
  const F32 jy = descriptor->burst_spread[1] * draw.Next();
  const F32 jz = draw.Next() * descriptor->burst_spread[2];
  frame->position->Set(effect->position->x + jx, effect->position->y + jy, effect->position->z + jz,
                       1.0f);
  const F32 rx = draw.Next();
  F32 ax = descriptor->burst_angle_spreads[0] * rx + descriptor->burst_angle_offsets[0] +
           effect->angles->x;
  const F32 ry = draw.Next();
  F32 ay = effect->angles->y +
           (descriptor->burst_angle_offsets[1] + ry * descriptor->burst_angle_spreads[1]);
  ax = IntoRange(ax, &constants->x_upper, &constants->x_step_down, &constants->x_lower,
                 &constants->x_step_up);
  ay = IntoRange(ay, &constants->y_upper, &constants->y_step_down, &constants->y_lower,
                 &constants->y_step_up);
  frame->angles->Set(ax, ay, effect->angles->z, 0.0f);
  if ((host->attach_mode & TaskRecord::kRelativeToTarget) &&
      (descriptor->burst_flags & TaskDescriptor::kWorldBursts)) {
    PlaceInWorld(frame, host, offset, period);
  }
  const Ptr<TaskRecord> child = SpawnTaskFromDescriptor(
      descriptor, 0, effect.address, &frame->position, &frame->angles, &effect->scale,
      &effect->colour, effect->side, effect->owner, effect->damage, 0);
  if (descriptor->burst_flags & TaskDescriptor::kWorldBursts) return;
  const u8 mode = host->attach_mode;
  if (mode & TaskRecord::kAttached) {
    AttachTaskMatrix(child, host->attach_target);
  } else if (mode & TaskRecord::kRelativeToTarget) {
    AttachTaskObject(child, host->attach_target);
  } else {
    return;
  }
  // The effect outlasts an attached task by the hold, whether or not the task was made.
  const u16 hold = descriptor->burst_hold_frames;
  if (effect->lifetime < hold) effect->lifetime = hold + 2;
}

void Burst(Ptr<EffectRecord> effect, Ptr<TaskDescriptor> descriptor, Ptr<TaskRecord> host,
           u8 count) {
  Local<BurstFrame> frame;
  const BurstDraw draw{HostedBurstConstants->divisor};
  const F32 offset = HostedBurstConstants->x_upper;
  const F32 period = HostedBurstConstants->fold_period;
  for (u8 i = 0; i < count; ++i) {
    if (i != 0) LoopHead();
    SpawnBurstTask(effect, descriptor, host, frame, draw, offset, period);
  }
}

}  // namespace

// Only a kind that hosts an effect and has bursts gets one; the caller keeps the host either way.
Ptr<EffectRecord> CreateTaskHostedEffect::Body(Ptr<TaskRecord> host, Ptr<TaskDescriptor> descriptor,
                                               Ptr<Vec4> position, Ptr<Vec4> rotation,
                                               Ptr<Vec4> scale, Ptr<Vec4> colour, i32 side,
                                               i32 owner, Ptr<void> damage) {
  if (!descriptor || descriptor->spawn_mode != TaskDescriptor::kDeferred ||
      descriptor->burst_count == 0) {
    return nullptr;
  }
  const Ptr<EffectRecord> effect = AllocEffectRecord();
  if (!effect) return nullptr;
  effect->side = static_cast<i8>(side);
  effect->owner = static_cast<i8>(owner);
  effect->damage = damage;
  MoveQuad(&effect->position, position ? position : Ptr<Vec4>(&DefaultEffectVector));
  MoveQuad(&effect->angles, rotation ? rotation : Ptr<Vec4>(&DefaultEffectVector));
  MoveQuad(&effect->scale, scale ? scale : Ptr<Vec4>(&DefaultEffectScale));
  MoveQuad(&effect->colour, colour ? colour : Ptr<Vec4>(&DefaultEffectColour));
  BuildOwnEffectMatrix(effect, {&HostedSpawnAngleOffset, &HostedSpawnAnglePeriod});
  u8 interval = descriptor->burst_interval;
  const u8 bursts = descriptor->burst_count;
  if (interval == 0) interval = 1;
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(UpdateTaskHostedEffect.pc);
  effect->definition = descriptor.As<u16>();
  effect->host = host;
  // The last burst falls on the last update.
  effect->hosted->burst_frames = static_cast<u16>(interval * (bursts - 1) + 1);
  effect->hosted->burst_interval = interval;
  effect->lifetime = effect->hosted->burst_frames + 1;
  effect->hosted->host_stamp = host->spawn_frame;
  return effect;
}

// A dead or dying host ends the effect and its companions; a living one is kept alive, bursts
// every interval and, when its kind asks, holds the effect for as long as it lives.
void UpdateTaskHostedEffect::Body(Ptr<EffectRecord> effect) {
  const Ptr<TaskDescriptor> descriptor = effect->definition.Load().As<TaskDescriptor>();
  if (!descriptor) return;
  RefreshEffectMatrix(effect, {&HostedAngleOffset, &HostedAnglePeriod});
  const Ptr<TaskRecord> host = effect->host;
  const Ptr<HostedEffectWork> work = &effect->hosted;
  if (!host || (host->flags & TaskRecord::kDying)) {
    InitEffectStateOnce(effect);
    for (i32 k = 0; k < kCompanions; ++k) {
      const Ptr<TaskRecord> companion = work->companions[k];
      if (companion) KillTask(companion, 0);
    }
    return;
  }
  host->lifetime = kHostFrames;
  u16 left = work->burst_frames;
  if (left != 0) {
    left = static_cast<u16>(left - 1);
    work->burst_frames = left;
    const u8 interval = work->burst_interval;
    if (Rem(left, interval) == 0) {
      const u8 count = descriptor->burst_size;
      if (count != 0) Burst(effect, descriptor, host, count);
    }
  }
  if ((descriptor->play_flags & TaskDescriptor::kEndless) && effect->state == 0 &&
      effect->lifetime <= 1) {
    effect->lifetime = kKeepAlive;
  }
  SpawnTimedCompanionTasks(effect, host, descriptor, work);
}

// The counter counts the updates from 0; a slot once filled stays filled, even by a task that
// has since ended, and a failed spawn is tried again only when the counter comes round.
i32 SpawnTimedCompanionTasks::Body(Ptr<EffectRecord> effect, Ptr<TaskRecord> host,
                                   Ptr<TaskDescriptor> descriptor, Ptr<HostedEffectWork> work) {
  const u16 frame = work->companion_frames;
  work->companion_frames = static_cast<u16>(frame + 1);
  for (i32 k = 0; k < kCompanions; ++k) {
    if (work->companions[k]) continue;
    const u16 kind = descriptor->companion_kinds[k];
    if (kind == 0) continue;
    if (descriptor->companion_frames[k] != frame) continue;
    const Ptr<TaskRecord> task =
        SpawnTask(kind, 0, 0, Word(&effect->position), Word(&effect->angles), 0, 0, effect->side,
                  effect->owner, Word(effect->damage.Load()));
    const u8 mode = host->attach_mode;
    if (mode & TaskRecord::kAttached) {
      AttachTaskMatrix(task, host->attach_target);
    } else if (task && (mode & TaskRecord::kRelativeToTarget)) {
      AttachTaskObject(task, host->attach_target);
    }
    work->companions[k] = task;
  }
  return 0;
}

}  // namespace lifted
