// The homing tasks' steering: toward a target task, or a target object with lead prediction and a
// look for a task near it, or onto a task at once with a roll to settle the encounter; and their
// rotation from the direction of flight.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr F32 kEncounterDistance = 5.0f;
constexpr F32 kTaskSearchRange = 200.0f;
constexpr i32 kMostLeadPasses = 8;
constexpr i32 kApproachEvent = 1;
constexpr i32 kPercentSpan = 100 << 14;  // a draw spread over 0 to 99 in steps of 2^14
constexpr i32 kPercentShift = 14;

// A homing task keeps the task it chases in trail_previous and whether its object has been told of
// the approach in impact_effect; a snap-homing task its distance to the target in length.

F32 LengthOf(Ptr<Vec4> v) { return Sqrt((v->y * v->y + v->x * v->x) + v->z * v->z); }

Ptr<MissileParams> ParamsOf(Ptr<TaskRecord> task) {
  return task->spawn_params.Load().As<MissileParams>();
}

// The direction turns toward the unit aim by the turn rate, and is kept a unit vector.
void TurnToward(Ptr<TaskRecord> task, Ptr<Vec4> aim, Ptr<MissileParams> params) {
  VectorNormalize(aim, aim);
  VectorScale(aim, aim, params->turn_rate);
  VectorAdd(&task->direction, &task->direction, aim);
  VectorNormalize(&task->direction, &task->direction);
}

// False when the task has no target to steer at in this frame.
bool AimAtTargetObject(Ptr<TaskRecord> task, Ptr<ObjectRecord> object, Ptr<Vec4> aim,
                       const LeadVariant& variant) {
  if (object->flags & ObjectRecord::kFinished) {
    task->spawn_target = nullptr;
    return false;
  }
  const Ptr<MissileParams> params = ParamsOf(task);
  Local<Vec4[2]> work;
  const Ptr<Vec4> centre = &work[0], move = &work[1];
  GetObjectCenter(centre, object);
  VectorSubtract(move, centre, &task->target_point);
  i32 passes = params->guidance_param;
  if (passes > kMostLeadPasses) passes = kMostLeadPasses;
  PredictIntercept(aim, nullptr, centre, move, &task->position, passes, task->speed);
  VectorCopy(&task->target_point, centre);
  VectorSubtract(aim, aim, &task->position);
  VectorSubtract(centre, centre, &task->position);
  if (variant.scatters_aim) {
    SpreadDirection(aim, aim, ScatterHomingAimSpread, ScatterHomingAimSpread);
  }
  const F32 distance = LengthOf(centre);
  task->target_distance = distance;
  if (task->impact_effect == 0 && object->reach >= distance) {
    task->impact_effect = 1;
    if (object->event_routine) object->event_routine(object, kApproachEvent, task);
  }
  const i8 side = task->side;
  const u32 mask = TargetRefHitMask(side, task->owner);
  const u32 found = FindBestTaskTarget(&task->position, &task->rotation->x, mask, kTaskSearchRange,
                                       variant.search_window, variant.search_window);
  if (found != 0) {
    task->trail_previous = Ptr<TaskRecord>(found);  // chased from the next frame on
    task->spawn_target = nullptr;
  }
  return true;
}

}  // namespace

void SteerWithLead(Ptr<TaskRecord> task, const LeadVariant& variant) {
  const Ptr<MissileParams> params = ParamsOf(task);
  Local<Vec4> aim;
  const Ptr<TaskRecord> target = task->trail_previous;
  const Ptr<ObjectRecord> object = task->spawn_target.Load().As<ObjectRecord>();
  bool aimed = false;
  if (target) {
    if (target->slot_number == 0) {
      task->trail_previous = nullptr;
    } else {
      VectorSubtract(aim, &target->position, &task->position);
      const F32 distance = LengthOf(aim);
      task->target_distance = distance;
      if (distance <= kEncounterDistance) {
        KillTask(task, 0);
        KillTask(target, 0);
      }
      aimed = true;
    }
  } else if (object) {
    aimed = AimAtTargetObject(task, object, aim, variant);
  }
  if (!aimed) SpreadDirection(aim, &task->direction, variant.lost_spread, variant.lost_spread);
  TurnToward(task, aim, params);
}

void OrientAlongDirection(Ptr<TaskRecord> task) {
  const F32 x = task->direction->x, z = task->direction->z;
  const F32 h = Sqrt(x * x + z * z);
  task->rotation->x = FloatArcTangent2(task->direction->y, h);
  task->rotation->y = FloatArcTangent2(task->direction->x, task->direction->z);
}

// Each homing type has its own copy of the same code.
void OrientLeadHomingTask::Body(Ptr<TaskRecord> task) { OrientAlongDirection(task); }
void OrientScatterHomingTask::Body(Ptr<TaskRecord> task) { OrientAlongDirection(task); }
void OrientSnapHomingTask::Body(Ptr<TaskRecord> task) { OrientAlongDirection(task); }

void SteerLeadHomingTask::Body(Ptr<TaskRecord> task) {
  SteerWithLead(task, {false, LeadHomingSearchWindow, LeadHomingLostSpread});
}

void SteerScatterHomingTask::Body(Ptr<TaskRecord> task) {
  SteerWithLead(task, {true, ScatterHomingSearchWindow, ScatterHomingLostSpread});
}

void SteerSnapHomingTask::Body(Ptr<TaskRecord> task) {
  const Ptr<MissileParams> params = ParamsOf(task);
  Local<Vec4> aim;
  const Ptr<TaskRecord> target = task->spawn_target.Load().As<TaskRecord>();
  bool aimed = false;
  if (target) {
    if (target->slot_number == 0) {
      task->spawn_target = nullptr;
    } else {
      VectorSubtract(aim, &target->position, &task->position);
      const F32 distance = LengthOf(aim);
      task->length = distance;
      aimed = true;
      if (!(distance > kEncounterDistance)) {
        const i32 roll = Rem(RandomNext(), kPercentSpan) >> kPercentShift;
        if (roll < params->guidance_param) {
          // What the hit processing does for a task that is hit.
          KillTask(task, 0);
          VectorCopy(&target->impact_position, &target->position);
          if (target->hit_routine) target->hit_routine(target, target->contact_kind);
        } else {
          task->spawn_target = nullptr;
          aimed = false;
        }
      }
    }
  }
  if (!aimed) SpreadDirection(aim, &task->direction, SnapHomingLostSpread, SnapHomingLostSpread);
  if (target) {
    // It takes the aim at once, a scattered copy of itself when the target was lost.
    VectorNormalize(aim, aim);
    VectorNormalize(&task->direction, aim);
    return;
  }
  TurnToward(task, aim, params);
}

// The object steering of the homing missile on its own, in VU0 operations of its own: no target
// task and no search for one.
void SteerTaskToTarget::Body(Ptr<TaskRecord> task) {
  const Ptr<ObjectRecord> object = task->spawn_target.Load().As<ObjectRecord>();
  const Ptr<MissileParams> params = ParamsOf(task);
  Local<Vec4[3]> work;
  const Ptr<Vec4> aim = &work[0], centre = &work[1], move = &work[2];
  bool aimed = false;
  if (object) {
    if (object->flags & ObjectRecord::kFinished) {
      task->spawn_target = nullptr;
    } else {
      aimed = true;
      GetObjectCenter(centre, object);
      SubtractXyz(move, centre, &task->target_point);
      i32 passes = params->guidance_param;
      if (passes > kMostLeadPasses) passes = kMostLeadPasses;
      PredictIntercept(aim, nullptr, centre, move, &task->position, passes, task->speed);
      MoveQuad(&task->target_point, centre);
      for (const Ptr<Vec4> v : {aim, centre}) {
        SubtractXyz(v, v, &task->position);
      }
      const F32 distance = LengthOf(centre);
      const u32 told = task->impact_effect;
      task->target_distance = distance;
      if (told == 0 && !(distance > object->reach)) {
        const Fn<i32(Ptr<ObjectRecord>, i32, Ptr<void>)> notice = object->event_routine;
        task->impact_effect = 1;
        if (notice) notice(object, kApproachEvent, task);
      }
    }
  }
  if (!aimed) SpreadDirection(aim, &task->direction, TargetSteerWobble, TargetSteerWobble);
  VectorNormalize(aim, aim);
  ScaleXyz(aim, aim, params->turn_rate);
  AddXyz(&task->direction, &task->direction, aim);
  VectorNormalize(&task->direction, &task->direction);
}

}  // namespace lifted
