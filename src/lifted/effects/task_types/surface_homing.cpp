// The surface homing task: launched along a spread heading with a held sound, it turns its yaw
// toward the lead point of its target, thrusts along its rotation and keeps to the surface below it
// that a probe finds, or flies free and climbs.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/collision.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Each update moves the task by the last frame's velocity, then steers, adjusts height, adds
// thrust and limits the speed, and that order carries the data. Guide changes only the yaw, while
// MoveVertically sets the pitch and vertical velocity from a fresh surface probe. The thrust is
// then built from both new angles. The resulting speed and direction are stored in the task, where
// the next frame's lead prediction reads the speed.
constexpr u8 kGuidedFlag = 0x20;  // of flags
constexpr i32 kMissileCollision = 3;
constexpr i32 kMostLeadPasses = 8;
constexpr F32 kProbeRaise = 0.5f, kLevelBelowHit = 1.0f;

Ptr<MissileParams> ParamsOf(Ptr<TaskRecord> task) {
  return task->spawn_params.Load().As<MissileParams>();
}
Ptr<SurfaceWords> WordsOf(Ptr<TaskRecord> task) { return task.As<SurfaceWords>(); }

// The yaw turned by the turn rate's part of the way to the lead point of the target.
void Guide(Ptr<TaskRecord> task, Ptr<MissileParams> params, Ptr<ObjectRecord> target) {
  const Ptr<SurfaceWords> words = WordsOf(task);
  Local<Vec4[3]> work;
  const Ptr<Vec4> centre = &work[0], move = &work[1], meet = &work[2];
  GetObjectCenter(centre, target);
  // The target's movement is the difference from the centre saved by the last guided frame, or by
  // init before the first. The save below must follow this line, or the movement would come out as
  // zero.
  SubtractXyz(move, centre, &words->target_centre);
  i32 passes = params->guidance_param;
  if (passes > kMostLeadPasses) passes = kMostLeadPasses;
  PredictIntercept(meet, nullptr, centre, move, &task->position, passes, task->speed);
  MoveQuad(&words->target_centre, centre);
  SubtractXyz(meet, meet, &task->position);
  // With x before z, a yaw of 0 points along positive z and a quarter turn along positive x.
  const F32 aim = FloatArcTangent2(meet->x, meet->z);
  Local<F32> difference;
  *difference = aim - task->rotation->y;
  // Wrapping the difference keeps the turn on the short way round. If the interval is ±π, an aim
  // of 3 from a yaw of −3 gives 6, which becomes about −0.28.
  HoldAngleInInterval(difference, SurfaceTurnWrap);
  // The turn is a share of what remains, so it eases off near the aim: a difference of 0.4 at a
  // rate of 0.1 turns 0.04.
  task->rotation->y = task->rotation->y + *difference * params->turn_rate;
  HoldAngleInInterval(&task->rotation->y, SurfaceYawWrap);
}

// Held near the surface, or climbing in free flight, with the pitch eased to level or toward
// the free flight pitch.
void MoveVertically(Ptr<TaskRecord> task) {
  const Ptr<SurfaceWords> words = WordsOf(task);
  const Ptr<SurfaceMotion> motion = SurfaceMotionConstants;
  // The probe has to run first, as it writes the surface level used below; that level is read only
  // when something was met.
  const i32 met = ProbeTaskSurface(task);
  F32 h = 0.0f;
  if (met != 0) {
    h = task->position->y - words->surface_level;
    // Near means a height value of at least the band: with a band of −3, −2 is near and −5 is free
    // flight.
    words->near_surface = motion->band > h ? 0 : 1;
  } else {
    words->near_surface = 0;
  }
  if (!(words->near_surface & 1)) {
    const F32 lift = task->velocity->y + motion->free_lift;
    task->velocity->y = lift;
    if (lift > motion->free_lift_cap) task->velocity->y = motion->free_lift_cap;
    const F32 pitch = task->rotation->x;
    const F64 from = FloatToDouble(pitch);
    const F64 gap = FloatToDouble(FreeFlightPitch - pitch);
    const F64 toward = DoubleMultiply(gap, 0.25);
    const F64 eased = DoubleAdd(from, toward);
    // Free flight closes a quarter of the pitch gap each frame, computed in double and rounded
    // back once: toward 0.4 from 0 the pitch goes to 0.1, then 0.175.
    task->rotation->x = DoubleToFloat(eased);
    return;
  }
  // The order of the tests gives three zones. With an approach of −2, a height of −3 adds
  // near_lift up to its cap, −1 sets a velocity of 0.5 to close half the gap, and 0.2 puts the
  // task on the level with no vertical velocity.
  if (h <= motion->approach) {
    const F32 lift = task->velocity->y + motion->near_lift;
    task->velocity->y = lift;
    if (lift > motion->near_lift_cap) task->velocity->y = motion->near_lift_cap;
  } else if (h < 0.0f) {
    task->velocity->y = -h * 0.5f;
  } else {
    task->velocity->y = 0.0f;
    task->position->y = words->surface_level;
  }
  const F32 pitch = task->rotation->x;
  task->rotation->x = pitch + (0.0f - pitch) * 0.5f;
}

}  // namespace

void InitSurfaceHomingTask::Body(Ptr<TaskRecord> task) {
  const Ptr<MissileParams> params = ParamsOf(task);
  task->flags = static_cast<u8>(task->flags | kGuidedFlag);
  task->lifetime = params->lifetime;
  task->speed = params->launch_speed;
  if (params->launch_speed > params->max_speed) task->speed = params->max_speed;
  AnglesToDirection(&task->direction, &task->rotation);
  // The spread alters the direction and the velocity but not the rotation, which the later thrust
  // follows.
  SpreadDirection(&task->direction, &task->direction, params->spread_a, params->spread_b);
  VectorScale(&task->velocity, &task->direction, task->speed);
  const i32 slot = PlaySoundEffectAtHeld(params->launch_sound, params->launch_sound_param,
                                         &task->position, params->launch_sound_distance);
  task->sound_slot = static_cast<u8>(slot);
  const Ptr<ObjectRecord> target = task->spawn_target.Load().As<ObjectRecord>();
  // This seeds the saved centre, so the first guided frame has a position to measure the target's
  // movement from.
  if (target) GetObjectCenter(&WordsOf(task)->target_centre, target);
  task->update_routine = UpdateSurfaceHomingTask;
  task->hit_routine = HandleMissileHit.As<void(Ptr<TaskRecord>, i32)>();
  SetTaskCollision(task, kMissileCollision);
}

void UpdateSurfaceHomingTask::Body(Ptr<TaskRecord> task) {
  const Ptr<MissileParams> params = ParamsOf(task);
  const u16 frame = task->sequence_tick;
  task->sequence_tick = static_cast<u16>(frame + 1);
  // The first update only counts the tick, so the task stays at its spawn point for one frame.
  if (frame == 0) return;
  VectorAdd(&task->position, &task->position, &task->velocity);
  const Ptr<ObjectRecord> target = task->spawn_target.Load().As<ObjectRecord>();
  if (frame >= params->guidance_delay && target && !(target->flags & ObjectRecord::kFinished)) {
    Guide(task, params, target);
  }
  MoveVertically(task);
  if (frame >= params->accel_delay) {
    Local<Vec4> thrust;
    AnglesToDirection(thrust, &task->rotation);
    ScaleXyz(thrust, thrust, params->acceleration);
    AddXyz(&task->velocity, &task->velocity, thrust);
  }
  const F32 vx = task->velocity->x, vz = task->velocity->z;
  const F32 across = Sqrt(vx * vx + vz * vz);
  // The limit covers x and z together and leaves y to the caps in MoveVertically. With a maximum
  // of 10, (12, 16) becomes (6, 8), and a vertical part of 3 still brings the stored speed to
  // about 10.4.
  if (across > params->max_speed) {
    const F32 inverse = 1.0f / across;
    task->velocity->x = params->max_speed * (vx * inverse);
    task->velocity->z = (vz * inverse) * params->max_speed;
  }
  const F32 x = task->velocity->x, y = task->velocity->y, z = task->velocity->z;
  const F32 speed = Sqrt((y * y + x * x) + z * z);
  task->speed = speed;
  ScaleXyz(&task->direction, &task->velocity, 1.0f / speed);
}

i32 ProbeTaskSurface::Body(Ptr<TaskRecord> task) {
  Local<Vec4[2]> work;
  const Ptr<Vec4> start = &work[0], end = &work[1];
  MoveQuad(start, &task->position);
  start->y = start->y - kProbeRaise;
  const i32 code =
      SweepSegmentAgainstObjects(start, SurfaceProbeDirection, end, SurfaceProbeLength);
  const Ptr<SurfaceWords> words = WordsOf(task);
  words->probe_code = code;
  // The level is kept 1 unit off the end point's y and is written whether or not the sweep hit, so
  // callers must test the returned hit first. The sweep's own code is stored apart in probe_code.
  words->surface_level = end->y - kLevelBelowHit;
  return SweepWork()->hit;
}

}  // namespace lifted
