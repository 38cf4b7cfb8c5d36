// The kind that chooses from one of two action lists by how many entities are left, and the
// actions of those lists: rushing, hovering, cruising and strafing about a point ahead of the
// target, and dodging a task that comes at it.
#include "lifted/effects/pool/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kFullList = 5;
constexpr i32 kShortList = 3;

constexpr u16 kStrafeFlag = 0x0004;
constexpr u16 kFirstSide = 0x0400;
constexpr u16 kSecondSide = 0x0800;
constexpr u16 kMoveTowardLargerY = 0x2000;
constexpr u16 kMoveTowardSmallerY = 0x4000;

constexpr i16 kStrafeDecisionFrames = 60;
constexpr i16 kDodgeDecisionFrames = 30;
constexpr u8 kAimedAnyway = 0x20;  // of a task's flags: it ends the dodge only when freed
constexpr i32 kSectorThresholds = 7;

void Request(Ptr<EntityRecord> entity, u16 bits) { entity->requests = entity->requests | bits; }

// 1 at no offset, 0 at the limit of its side, below 0 beyond it.
F32 HeadingScore(Ptr<EntitySituation> situation, F32 positive_limit, F32 negative_limit) {
  const F32 offset = situation->offset_angle;
  const F32 ratio = offset >= 0.0f ? offset / positive_limit : -offset / negative_limit;
  return 1.0f - ratio;
}

F32 Size(F32 value) { return value < 0.0f ? -value : value; }

// The sector of a bearing: the first threshold it lies below, or the last sector of the chain.
i16 SectorOf(F32 bearing, Ptr<F32> thresholds, const i16 (&sectors)[kSectorThresholds + 1]) {
  for (i32 n = 0; n < kSectorThresholds; ++n) {
    if (bearing < thresholds[n]) return sectors[n];
  }
  return sectors[kSectorThresholds];
}

void GiveUpDodge(Ptr<EntityRecord> entity) {
  entity->approaching_task = nullptr;
  entity->action_elapsed = entity->action_duration;
}

}  // namespace

// Fewer than two entities in play: the short list.
void TwoListThink::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const i32 in_play = EntityCount - RemovedEntityCount;
  const bool few = in_play < 2;
  Local<EntitySituation> situation;
  BuildEntitySituation(entity, situation, entity->chosen_target);
  ChooseObjectAction(
      entity, Ptr<u8>(few ? &TwoListShortActions[0] : &TwoListFullActions[0]).As<ActionEntry>(),
      few ? kShortList : kFullList, situation);
  SelectEntityWeapon(entity, object->spawn_parameters, situation);
  RequestObjectFire(entity, object, situation);
  RequestVerticalMove(entity, object, situation);
}

// Exactly at 150 the score is a zero of the heading score's sign.
F32 ScoreHeadingMatchNear::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  const F32 heading = HeadingScore(situation, NearHeadingLimit, NearHeadingLimitBelow);
  const F32 distance = situation->distance_across;
  if (distance > 150.0f) return 0.0f;
  if (distance < 150.0f) return heading;
  return heading * ((distance - 150.0f) / 60.0f);
}

// No target is tested: without one the situation's fill stands for it.
void RushToHeadingPoint::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  Local<Vec4> point;
  ClassifyTargetOffset(entity, situation);
  OrbitPoint(point, situation, 200.0f);
  TurnTowardPointXZ(entity, point, 10.0f);
  situation->mode_weights[2] = situation->mode_weights[2] * 1.25f;
  StepRequestMode(entity, situation);
}

void HoverAndAim::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  const F32 offset = -situation->height_above_target - entity->object.Load()->position->y;
  const F32 band = situation->height_band;
  if (offset > band) {
    Request(entity, kMoveTowardLargerY);
  } else if (offset < -band) {
    Request(entity, kMoveTowardSmallerY);
  }
}

F32 ScoreAlignedAtRange::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  if (Size(situation->offset_angle) > AlignedHeadingLimit) return 0.0f;
  if (Size(situation->yaw_error) > AlignedBearingLimit) return 0.0f;
  return situation->distance_across < 225.0f ? F32(0.0f) : F32(1.0f);
}

void CruiseToHeadingPoint::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  if (!situation->target) return;
  Local<Vec4> point;
  ClassifyTargetOffset(entity, situation);
  OrbitPoint(point, situation, 300.0f);
  TurnTowardPointXZ(entity, point, 10.0f);
  const F32 offset =
      (situation->target.Load()->position->y - 30.0f) - entity->object.Load()->position->y;
  if (offset > 8.0f) {
    Request(entity, kMoveTowardLargerY);
  } else if (offset < -8.0f) {
    Request(entity, kMoveTowardSmallerY);
  }
  Request(entity, kStrafeFlag);
}

F32 ScoreHeadingMatch::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  return HeadingScore(situation, StrafeHeadingLimit, StrafeHeadingLimitBelow);
}

// Every 61 frames it chooses a side and a height move, and holds them in between; when stuck it
// swaps sides and climbs.
void StrafeNearHeadingPoint::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const i16 countdown = static_cast<i16>(entity->action_scratch_a.Load());
  if (countdown < 1) {
    if (IsObjectStuck(entity, entity->object) != 0) {
      const u16 side = (entity->action_scratch_b & kFirstSide) != 0 ? kSecondSide : kFirstSide;
      entity->action_scratch_b = side;
      entity->action_scratch_b = entity->action_scratch_b | kMoveTowardSmallerY;
    } else {
      const F32 offset = situation->offset_angle;
      entity->action_scratch_b = offset > 0.0f ? kFirstSide : kSecondSide;
      const bool facing = offset >= 0.0f ? offset < StrafeWindow : -offset < StrafeWindowBelow;
      const F32 y = entity->object.Load()->position->y;
      if (facing) {
        entity->action_scratch_b =
            entity->action_scratch_b |
            (y > -situation->height_above_target ? kMoveTowardSmallerY : kMoveTowardLargerY);
      } else if (y < -60.0f) {
        entity->action_scratch_b = entity->action_scratch_b | kMoveTowardLargerY;
      }
    }
    entity->action_scratch_a = static_cast<u16>(kStrafeDecisionFrames);
  } else {
    entity->action_scratch_a = static_cast<u16>(countdown - 1);
  }
  ClassifyTargetOffset(entity, situation);
  Request(entity, entity->action_scratch_b);
  Local<Vec4> point;
  OrbitPoint(point, situation, 80.0f);
  TurnTowardPointXZ(entity, point, 10.0f);
}

// The task kept is chosen afresh, whenever there is a target.
F32 ScoreApproachingTask::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  const Ptr<ObjectRecord> object = entity->object;
  Local<F32> score;
  const Ptr<TaskRecord> task =
      FindTaskAimedAt(object->position, score, object->unk8E, entity->approaching_task, 300.0f);
  entity->approaching_task = task;
  return task ? *score : F32(0.0f);
}

// Every 31 frames it chooses, by the side the task passes on, a sector and holds its requests;
// it gives up once the task is freed or, unless aimed anyway, no longer comes at it.
void ReactToApproachingTask::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const Ptr<TaskRecord> task = entity->approaching_task;
  ClassifyTargetOffset(entity, situation);
  if (!task) return;
  if (task->slot_number == 0) return GiveUpDodge(entity);
  const Ptr<ObjectRecord> object = entity->object;
  Local<Vec4> away;
  away->x = object->position->x - task->position->x;
  away->y = object->position->y - task->position->y;
  away->z = object->position->z - task->position->z;
  away->w = object->position->w;
  VectorNormalize(away, away);
  if ((task->flags & kAimedAnyway) == 0) {
    const F32 toward = (away->y * task->direction->y + away->x * task->direction->x) +
                       away->z * task->direction->z;
    if (toward < DodgeApproachThreshold) return GiveUpDodge(entity);
  }
  const i16 countdown = static_cast<i16>(entity->action_scratch_a.Load());
  if (countdown > 0) {
    entity->action_scratch_a = static_cast<u16>(countdown - 1);
  } else {
    const F32 from_task = FloatArcTangent2(away->x, away->z);
    const F32 heading = FloatArcTangent2(task->direction->x, task->direction->z);
    F32 passing = WrapDown(heading - from_task, DodgeTurnUpper, DodgeTurnUpperWrap);
    passing = WrapUp(passing, DodgeTurnLower, DodgeTurnLowerWrap);
    F32 toward_task = from_task + DodgeReverseOffset;
    if (toward_task > DodgeReverseOffset) toward_task -= DodgeReverseWrap;
    F32 bearing = WrapDown(toward_task - entity->yaw, DodgeReverseOffset, DodgeBearingUpperWrap);
    bearing = WrapUp(bearing, DodgeBearingLower, DodgeBearingLowerWrap);
    static constexpr i16 kPassingRight[] = {3, 2, 1, 0, 7, 6, 5, 3};
    static constexpr i16 kPassingLeft[] = {5, 6, 3, 2, 1, 0, 7, 5};
    entity->action_scratch_b =
        static_cast<u16>(passing > 0.0f ? SectorOf(bearing, &DodgeSectorsRight[0], kPassingRight)
                                        : SectorOf(bearing, &DodgeSectorsLeft[0], kPassingLeft));
    entity->action_scratch_a = static_cast<u16>(kDodgeDecisionFrames);
  }
  Request(entity, DodgeSectorRequests[static_cast<i16>(entity->action_scratch_b.Load())]);
}

}  // namespace lifted
