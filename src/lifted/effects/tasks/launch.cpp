// The launchers: init routines of tasks that fly straight from where they were spawned, at a
// spread speed and in a spread direction about an aim point, for as long as their range or the
// first obstacle on their way allows.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/library/format/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u16 kShortestFlight = 2;

// -spread to +spread in tenths, from one draw.
F32 Spread(F32 value, F32 spread) {
  const i32 tenths = RandomNext() % 21 - 10;
  return value + spread * ToFloat(tenths) / 10.0f;
}

// The frames of flight: the range's count, or fewer to reach the predicted hit.
void SetFlightLifetime(Ptr<TaskRecord> task, Ptr<LaunchParams> params, F32 hit_distance) {
  const F32 speed = task->speed;
  i32 range_count = params->default_lifetime;
  if (speed != 0.0f) {
    const i32 count = Trunc(params->range / speed);
    range_count = count < 0 ? static_cast<i32>(params->default_lifetime.Load()) : count;
  }
  const i32 frames = task->segment_hit != 0 ? Trunc(hit_distance / speed + 0.5f) : range_count;
  task->lifetime = static_cast<u16>(frames);
  const i32 kept = task->lifetime;
  if (kept < range_count) {
    if (kept == 0) task->lifetime = kShortestFlight;
  } else {
    task->lifetime = static_cast<u16>(range_count);
  }
}

GLOBAL(0x4CAEA0, LaunchTraceFormat, char[]);

using HitRoutine = Fn<void(Ptr<TaskRecord>, i32)>;

// All the launchers are this one routine with their own update and hit routines.
void Launch(Ptr<TaskRecord> task, Fn<void(Ptr<TaskRecord>)> update, HitRoutine hit) {
  const Ptr<LaunchParams> params = task->spawn_params.Load().As<LaunchParams>();
  const Ptr<LaunchAim> aim = task->spawn_target.Load().As<LaunchAim>();
  Local<F32> hit_distance;
  *hit_distance = 0.0f;
  if (!aim) return;
  if (aim->aim_point->w != 0.0f) {
    // One VU0 subtraction of x, y and z, with the VU's rounding; w stays the aim point's.
    using namespace vu0;
    Local<Vec4> toward;
    Load(vf16, aim->aim_point);
    Load(vf17, task->position);
    vf16.xyz = vf16 - vf17;
    Store(toward, vf16);
    VectorToRotation(&task->rotation, toward);
    task->rotation->x = -task->rotation->x;
  }
  const u16 child_kind = task->descriptor.Load()->child_kind;
  if (child_kind != 0) {
    task->linked_task = SpawnTask(child_kind, 0, 0, static_cast<i32>((&task->position).address),
                                  static_cast<i32>((&task->rotation).address), 0, 0, 0, 0, 0);
  }
  task->speed = Spread(params->base_speed, params->speed_spread);
  task->impact_effect = aim->impact_effect_id;
  task->rotation->x = Spread(task->rotation->x, params->pitch_spread);
  task->rotation->y = Spread(task->rotation->y, params->yaw_spread);
  AnglesToDirection(&task->direction, &task->rotation);
  CastTaskSegment(task, hit_distance, params->range, params->segment_back);
  SetFlightLifetime(task, params, *hit_distance);
  VectorScale(&task->velocity, &task->direction, task->speed);
  task->update_routine = update;
  task->hit_routine = hit;
  task->second_pass_routine = nullptr;
}

}  // namespace

void LaunchTowardAim(Ptr<TaskRecord> task, Fn<void(Ptr<TaskRecord>)> update,
                     Fn<void(Ptr<TaskRecord>, i32)> hit) {
  Launch(task, update, hit);
}

void LaunchTaskA::Body(Ptr<TaskRecord> task) {
  Launch(task, UpdateLaunchedTaskA, HandleLaunchedTaskImpact.As<void(Ptr<TaskRecord>, i32)>());
}
void LaunchTaskB::Body(Ptr<TaskRecord> task) {
  Launch(task, UpdateLaunchedTaskB, HandleLaunchedTaskImpact.As<void(Ptr<TaskRecord>, i32)>());
}
void LaunchTaskC::Body(Ptr<TaskRecord> task) {
  Launch(task, UpdateLaunchedTaskC, HandleLaunchedTaskImpact.As<void(Ptr<TaskRecord>, i32)>());
}

void LaunchProjectileA::Body(Ptr<TaskRecord> task) {
  Launch(task, UpdatePulsingProjectile, ExplodeProjectile.As<void(Ptr<TaskRecord>, i32)>());
}
void LaunchProjectileB::Body(Ptr<TaskRecord> task) {
  Launch(task, UpdateAnimatedProjectile, HandleLaunchedTaskImpact.As<void(Ptr<TaskRecord>, i32)>());
}
void LaunchProjectileC::Body(Ptr<TaskRecord> task) {
  Launch(task, UpdateStretchingProjectile,
         ExplodeStretchingProjectile.As<void(Ptr<TaskRecord>, i32)>());
}
// With a trace of the task's slot, also when it has no aim.
void LaunchProjectileD::Body(Ptr<TaskRecord> task) {
  Launch(task, UpdateAimedShotTask, AimedShotTaskHit.As<void(Ptr<TaskRecord>, i32)>());
  PrintFormat(LaunchTraceFormat, {static_cast<i32>(task->slot_number.Load())});
}

}  // namespace lifted
