// Action entries that feel ahead for obstacles, rate a target at middle range or by height,
// heading and range, count vertical moves down, head for a point ahead of the target, and look
// for a task nearby.
#include "lifted/effects/pool/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/records/game_mode.h"

namespace lifted {

namespace {

constexpr i8 kRisingMode = 16;
constexpr i8 kWaitingMode = 15;
constexpr u16 kTurnToLarger = 0x0020;
constexpr u16 kTurnToSmaller = 0x0080;
constexpr u16 kAboveBand = 0x0100;
constexpr u16 kBelowBand = 0x0200;
constexpr u16 kFirstSide = 0x0400;
constexpr u16 kMoveTowardLargerY = 0x2000;
constexpr u16 kMoveTowardSmallerY = 0x4000;
constexpr i16 kCountdownFrames = 30;

void Request(Ptr<EntityRecord> entity, u16 bits) { entity->requests = entity->requests | bits; }

F32 Feel(Ptr<EntityRecord> entity) {
  const Ptr<ObjectRecord> object = entity->object;
  return ProbeFootprintSides(object->matrix, 0.75f * object->radius, -0.75f * object->height,
                             600.0f, 150.0f);
}

// 1 less the scaled offset, and never below 0.
F32 Aligned(F32 offset, F32 scale, F32 scale_below) {
  const F32 off = offset >= 0.0f ? offset * scale : -offset * scale_below;
  const F32 aligned = 1.0f - off;
  return aligned < 0.0f ? F32(0.0f) : aligned;
}

}  // namespace

// The probe runs a second time for the score itself.
F32 ScoreFeelerObstacle::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation>) {
  if (entity->action_mode != kRisingMode) return 0.0f;
  if (Feel(entity) >= 0.0f) return Feel(entity);
  return -Feel(entity);
}

// The side of the nearer obstacle is found every tenth frame and turned from every frame.
void SteerAroundObstacle::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  if (BattleFrameCounter % 10 == 0) {
    const F32 found = Feel(entity);
    entity->action_scratch_a = found >= 0.75f ? u16{1} : found <= -0.75f ? u16{0xFFFF} : u16{0};
  }
  const i16 side = static_cast<i16>(entity->action_scratch_a.Load());
  if (side > 0) {
    Request(entity, kTurnToLarger);
  } else if (side < 0) {
    Request(entity, kTurnToSmaller);
  }
  const F32 seen = situation->offset_angle;
  const bool inside = seen >= 0.0f ? ObstacleSeenLimit > seen : ObstacleSeenLimitBelow > -seen;
  if (!inside) return Request(entity, kBelowBand);
  entity->action_scratch_b = entity->object.Load()->position->y > -situation->height_above_target
                                 ? kAboveBand
                                 : kBelowBand;
}

F32 ScoreMidRangeAim::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  if (!situation->target || entity->action_mode != kRisingMode) return 0.0f;
  const F32 distance = situation->distance_across;
  if (!(400.0f > distance && distance > 200.0f)) return 0.0f;
  const F32 pitch = Aligned(situation->pitch_error, MidRangePitchScale, MidRangePitchScaleBelow);
  const F32 heading = Aligned(situation->yaw_error, MidRangeYawScale, MidRangeYawScaleBelow);
  return pitch * 0.5f + heading * 0.5f;
}

// Moves for as many frames as it was given, then ends the action's hold.
void VerticalRequestCountdown::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const i8 mode = entity->action_mode;
  if (mode == kRisingMode) {
    entity->action_scratch_a = static_cast<u16>(kCountdownFrames);
    return Request(entity, kMoveTowardSmallerY);
  }
  const i16 countdown = static_cast<i16>(entity->action_scratch_a.Load());
  if (countdown <= 0) {
    entity->action_elapsed = entity->action_duration;
    return Request(entity, kMoveTowardSmallerY);
  }
  if (mode == kWaitingMode) return;
  entity->action_scratch_a = static_cast<u16>(countdown - 1);
  Request(entity, kMoveTowardLargerY);
  return ClassifyTargetOffset(entity, situation);
}

// The angle seen from the target enters with a weight of 0, as the game has it.
F32 ScoreHeightBearingRange::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  const F32 seen = situation->offset_angle;
  const F32 seen_term = (seen < 0.0f ? -seen : seen) * HeightRangeSeenScale;
  const F32 bearing = situation->yaw_error;
  const F32 off =
      bearing >= 0.0f ? bearing * HeightRangeYawScale : -bearing * HeightRangeYawScaleBelow;
  const F32 facing = 1.0f - off;
  const F32 height =
      RampDown(entity->level_height - entity->object.Load()->position->y, 10.0f, 30.0f);
  const F32 range =
      RampDown(situation->distance_across, situation->band_distance, entity->range_limit);
  return ((facing * 0.5f + seen_term * 0.0f) + height * 0.375f) + range * 0.125f;
}

// While its countdown runs and it moves, the side it steps to is held; stuck, it swaps sides.
void HeadForPointAheadOfTarget::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  if (!situation->target) return;
  const bool stuck = IsObjectStuck(entity, entity->object) != 0;
  if (entity->action_mode == kRisingMode) Request(entity, kMoveTowardSmallerY);
  const i16 countdown = static_cast<i16>(entity->action_scratch_a.Load());
  if (countdown > 0 && !stuck) {
    entity->action_scratch_a = static_cast<u16>(countdown - 1);
  } else {
    if (countdown > 0) {
      entity->action_scratch_a = 0;
      entity->stuck_count = 0;
    }
    if (stuck) {
      entity->action_scratch_b =
          static_cast<u16>((entity->action_scratch_b & kFirstSide) + kFirstSide);
    } else {
      entity->action_scratch_b = situation->offset_angle > 0.0f ? kFirstSide : u16{0x0800};
    }
  }
  ClassifyTargetOffset(entity, situation);
  Request(entity, entity->action_scratch_b);
  Local<Vec4> point;
  OrbitPoint(point, situation, situation->band_distance);
  TurnTowardPointXZ(entity, point, situation->band_width);
  StepRequestMode(entity, situation);
}

F32 ScoreTaskNearby::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  if (!situation->target || entity->action_mode == kRisingMode) return 0.0f;
  const Ptr<ObjectRecord> object = entity->object;
  Local<F32> rating;
  const Ptr<TaskRecord> task =
      FindTaskAimedAt(object->position, rating, object->unk8E, entity->approaching_task, 300.0f);
  entity->approaching_task = task;
  return task ? F32(1.0f) : F32(0.0f);
}

}  // namespace lifted
