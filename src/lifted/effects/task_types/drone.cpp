// The drone: launched along its rotation, it drifts at a falling speed while it grows, then
// tracks a target, turning its yaw toward the lead point and firing every fifteenth count, and ends
// on a contact, a hit or at the end of its life with its end effect.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Drives one task type through routine pointers that InitDrone stores in the record. Each update
// moves the task first, then either adds a step of growth or steers and fires, depending on the
// state in DroneWords. Those words also carry the target, its last centre and the shot's speed
// between updates. Age, contact and hit all finish in EndDrone, which spawns the end effect.
enum State : i32 { kLaunch = 0, kTracking = 1 };

constexpr u16 kArmed = 0x0002;  // of type_flags
constexpr i32 kDroneCollision = 7;
constexpr i32 kMostLeadRounds = 8;
constexpr u32 kFireRhythm = 15;
constexpr F32 kSearchRange = 150.0f;
// Definitions lie 256 bytes apart, though ShotDefinition maps only the first 0x28, so InitDrone
// works out the address by hand: effect 3 starts at byte 768.
constexpr u32 kDefinitionBytes = 256;

Ptr<DroneParams> ParamsOf(Ptr<TaskRecord> task) {
  return task->spawn_params.Load().As<DroneParams>();
}
Ptr<DroneWords> WordsOf(Ptr<TaskRecord> task) { return task.As<DroneWords>(); }

// The shot's speed is the word +0x24 of its effect's definition.
struct ShotDefinition : Record {
  SIZE(0x28);
  FIELD(0x24, speed, F32);
};

// The tests run upward, so each return covers only what the earlier ones left. That needs
// first_bound below zero and second_bound above it.
F32 HeadingOffset(F32 error, Ptr<DroneTurn> turn) {
  if (error < turn->first_bound) return turn->offset_below_first;
  if (error < 0.0f) return turn->offset_below_zero;
  if (error < turn->second_bound) return turn->offset_below_second;
  return turn->offset_above;
}

}  // namespace

void InitDrone::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<DroneParams> params = ParamsOf(task);
  const Ptr<ShotEffects> effects = task->spawn_target.Load().As<ShotEffects>();
  if (effects) {
    task->shot_target = effects->target;
    task->fire_effect = effects->fire_effect;
    task->impact_effect = effects->end_effect;
  }
  task->speed = params->launch_speed;
  task->lifetime = params->lifetime;
  // The launch uses the full rotation, so this must come before x and z are zeroed below.
  AnglesToDirection(&task->direction, &task->rotation);
  ScaleXyz(&task->velocity, &task->direction, task->speed);
  task->contact_routine = DroneContact.As<void(Ptr<TaskRecord>, i32, u32)>();
  SetTaskCollision(task, kDroneCollision);
  const F32 frames = UnsignedToFloat(descriptor->cycle_length);
  const Ptr<DroneWords> words = WordsOf(task);
  for (i32 axis = 0; axis < 3; ++axis) {
    // One frame's share of the growth: from 1 to 3 over 20 frames it is 0.1.
    words->growth[axis] =
        ((&descriptor->scale_end->x)[axis] - (&descriptor->scale_start->x)[axis]) / frames;
  }
  task->update_routine = UpdateDrone;
  task->hit_routine = DroneHit.As<void(Ptr<TaskRecord>, i32)>();
  words->state = kLaunch;
  task->rotation->x = 0.0f;
  task->rotation->z = 0.0f;
  const i32 shot = static_cast<i32>(task->fire_effect.Load());
  const Ptr<ShotDefinition> definition(DefinitionRecords.Load().address +
                                       static_cast<u32>(shot) * kDefinitionBytes);
  words->shot_speed = definition->speed;
}

void UpdateDrone::Body(Ptr<TaskRecord> task) {
  // TrackDroneTarget raises the same count again, so it advances by one per update during launch
  // and by two while tracking.
  const u16 frame = task->sequence_tick;
  task->sequence_tick = static_cast<u16>(frame + 1);
  if (frame >= ParamsOf(task)->arm_frame)
    task->type_flags = static_cast<u16>(task->type_flags | kArmed);
  if (task->flags & (TaskRecord::kKillRequested | TaskRecord::kDying)) return;
  MoveDrone(task);
  const Ptr<DroneWords> words = WordsOf(task);
  const i32 state = words->state;
  if (state == kTracking) {
    TrackDroneTarget(task);
  } else if (state == kLaunch) {
    if (frame < task->descriptor.Load()->cycle_length) {
      for (i32 axis = 0; axis < 3; ++axis) {
        (&task->scale->x)[axis] = (&task->scale->x)[axis] + words->growth[axis];
      }
    } else {
      words->state = kTracking;
    }
  }
  if (task->lifetime >= 2) return;
  if (task->flags & TaskRecord::kDying) return;
  EndDrone(task);
}

void EndDrone::Body(Ptr<TaskRecord> task) {
  // When KillTask returns zero there is no end effect.
  if (KillTask(task, 0) == 0) return;
  const i32 id = static_cast<i32>(task->impact_effect.Load());
  if (id <= 0) return;
  SpawnEffect(static_cast<i16>(id), task->side, static_cast<i8>(task->owner.Load()), nullptr,
              &task->position, &task->rotation, nullptr, nullptr, 0);
}

void MoveDrone::Body(Ptr<TaskRecord> task) {
  const Ptr<DroneParams> params = ParamsOf(task);
  // The step uses the velocity from before this frame's damping: with launch speed 10 and damping
  // 0.9 the drone moves 10, then 9, then 8.1.
  AddXyz(&task->position, &task->position, &task->velocity);
  ScaleXyz(&task->velocity, &task->velocity, params->damping);
  const F32 vx = task->velocity->x, vy = task->velocity->y, vz = task->velocity->z;
  const F32 speed = Sqrt(vx * vx + vy * vy + vz * vz);
  task->speed = speed;
  const F32 radius = task->descriptor.Load()->collision_radius * task->scale->x;
  // Below this speed the direction no longer follows the velocity. With a positive radius the
  // return also keeps a zero speed away from the division.
  if (radius > speed) {
    RandomizeTaskDirection(task);  // the velocity is not changed
    return;
  }
  ScaleXyz(&task->direction, &task->velocity, 1.0f / speed);
}

void TrackDroneTarget::Body(Ptr<TaskRecord> task) {
  const u16 frame = task->sequence_tick;
  task->sequence_tick = static_cast<u16>(frame + 1);
  const Ptr<DroneParams> params = ParamsOf(task);
  const Ptr<DroneWords> words = WordsOf(task);
  const i8 side = task->side;
  const u32 mask = TargetRefHitMask(side, task->owner);
  const Ptr<ObjectRecord> found =
      FindNearestCandidate(&task->position, &task->rotation->x, nullptr, mask, words->target,
                           kSearchRange, DroneSearchPitchLimit, DroneSearchYawLimit);
  if (!found) {
    RunningContext().SetWord(reg::v0, 0);
    return;
  }
  Local<Vec4[4]> work;
  const Ptr<Vec4> centre = &work[0], angles = &work[1], aim = &work[2], move = &work[3];
  GetObjectCenter(centre, found);
  // last_centre belongs to words->target, as both are stored in the same call, so a movement is
  // taken only when the same object is found again.
  if (found == words->target) {
    VectorSubtract(move, centre, &words->last_centre);
    i32 rounds = params->lead_rounds;
    if (rounds > kMostLeadRounds) rounds = kMostLeadRounds;
    PredictIntercept(aim, nullptr, centre, move, &task->position, rounds, words->shot_speed);
  } else {
    MoveQuad(aim, centre);  // a new target: no lead yet
    words->target = found;
  }
  // Must precede TurnDrone, which reuses centre for its output, the point where the shot starts.
  VectorCopy(&words->last_centre, centre);
  TurnDrone(task, aim, centre, angles, params->turn_factor);
  // Only the shot waits; the turn is made whenever a target is found. The count gets here in steps
  // of two, so after 30 the next match is 60, fifteen updates later.
  if (frame % kFireRhythm != 0) return;
  SpawnEffect(static_cast<i16>(task->fire_effect.Load()), task->side,
              static_cast<i8>(task->owner.Load()), task->damage_record, centre, angles, nullptr,
              nullptr, 0);
}

// The offset is taken off the yaw error and added back to the shot's heading, so yaw plus offset
// closes on the aim. With yaw 0, aim yaw 1, offset 0.25 and factor 0.5, the yaw becomes 0.375 and
// the heading 0.625.
void TurnDrone::Body(Ptr<TaskRecord> task, Ptr<Vec4> aim, Ptr<Vec4> point, Ptr<Vec4> angles,
                     F32 factor) {
  const Ptr<DroneTurn> turn = DroneTurnConstants;
  Local<Vec4[2]> work;
  const Ptr<Vec4> toward = &work[0], rotation = &work[1];
  SubtractXyz(toward, aim, &task->position);
  VectorToRotation(rotation, toward);
  Local<F32> error;
  *error = rotation->y - task->rotation->y;
  HoldAngleInInterval(error, &turn->error_wrap);
  const F32 offset = HeadingOffset(*error, turn);
  task->rotation->y = task->rotation->y + (*error - offset) * factor;
  HoldAngleInInterval(&task->rotation->y, &turn->yaw_wrap);
  angles->x = 0.0f;
  angles->y = task->rotation->y + offset;
  HoldAngleInInterval(&angles->y, &turn->heading_wrap);
  angles->z = 0.0f;
  angles->w = 0.0f;
  AnglesToDirection(point, angles);
  const F32 reach = task->scale->y * turn->reach_per_scale;
  ScaleXyz(point, point, reach);
  AddXyz(point, &task->position, point);
  // Set last, because the start point is placed with a pitch of zero. The shot takes this pitch at
  // once, without the turn factor.
  angles->x = -rotation->x;
}

void DroneHit::Body(Ptr<TaskRecord> task, i32 kind) {
  if (kind == 1 || kind == 3) SpawnTaskEffect(task, 0);
  EndDrone(task);
}

void DroneContact::Body(Ptr<TaskRecord> task, i32 kind, u32 other) {
  if (!task) return;
  if (task->flags & (TaskRecord::kKillRequested | TaskRecord::kDying)) return;
  // An unarmed drone ignores contacts with its own side; once UpdateDrone has set the bit, the
  // side is not checked.
  if (!(task->type_flags & kArmed) && IsTaskSameSide(task, kind, other) != 0) return;
  if (kind >= 1 && kind <= 3) EndDrone(task);
}

}  // namespace lifted
