// The routines of the entities' actions: the scores that rate them, and the start and per-frame
// routines that steer by request bits and by turning toward points.
#include "lifted/mission/behaviour/actions.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/tables.h"

namespace lifted {

namespace {

constexpr u16 kAhead = 0x0010;
constexpr u16 kBack = 0x0040;
constexpr u16 kLeft = 0x0400;
constexpr u16 kRight = 0x0800;
constexpr F32 kTurnRadius = 10.0f;

// The rungs' requests, by the first rung that the offset lies within.
constexpr u16 kLadderAheadCodes[5] = {kLeft, kLeft | kBack, kBack, kRight | kBack, kRight};
constexpr u16 kLadderBehindCodes[5] = {kRight, kRight | kBack, kBack, kLeft | kBack, kLeft};

void Request(Ptr<EntityRecord> entity, u16 bits) { entity->requests |= bits; }

// The point at a distance along the target's heading, with the given angle of one turn.
void PointAlongHeading(Ptr<Vec4> point, Ptr<EntitySituation> situation, F32 radius, F32 turn) {
  const i32 step = Trunc(situation->target_yaw * 4096.0f / turn) & 0xFFF;
  point->x = situation->target_position->x + SineTable[step] * radius;
  point->y = situation->target_position->y;
  point->z = situation->target_position->z + SineTable[step + 1024] * radius;
  point->w = 1.0f;
}

}  // namespace

// 0 while the offset is 0, 1 at the side's limit; a limit of 0 divides by zero as the FPU does.
F32 OffsetFraction(Ptr<EntitySituation> situation, Ptr<F32> limits) {
  const F32 s = situation->offset_angle;
  if (s >= 0.0f) return s / limits[0];
  return -s / limits[1];
}

F32 CheckedSquareRoot(F32 square) {
  const F32 root = Sqrt(square);
  const bool not_a_number = (root.bits & 0x7F800000) == 0x7F800000 && (root.bits & 0x7FFFFF) != 0;
  return not_a_number ? FloatSquareRoot(square) : root;
}

// Counts the frames spent within half a unit of the reference point: more than 30 is stuck.
bool CountStuckFrames(Ptr<EntityRecord> entity) {
  const Ptr<ObjectRecord> object = entity->object;
  const F32 dy = object->position->y - entity->previous_position->y;
  const F32 dx = object->position->x - entity->previous_position->x;
  const F32 dz = object->position->z - entity->previous_position->z;
  if ((dy * dy + dx * dx) + dz * dz < 0.25f) {
    const u8 count = static_cast<u8>(entity->stuck_count + 1);
    entity->stuck_count = count;
    return count > 30;
  }
  entity->stuck_count = 0;
  return false;
}

void OrbitPoint::Body(Ptr<Vec4> point, Ptr<EntitySituation> situation, F32 radius) {
  PointAlongHeading(point, situation, radius, OrbitTurn);
}

// Closes on the point 80 units along the target's heading, keeping to a side that is drawn again
// every 20 to 39 frames, and flipped while stuck.
void StepStrafeAheadOfTarget::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const bool stuck = CountStuckFrames(entity);
  const i16 countdown = static_cast<i16>(entity->action_scratch_a);
  if (countdown > 0 && !stuck) {
    entity->action_scratch_a = static_cast<u16>(countdown - 1);
  } else {
    u16 side;
    if (!stuck) {
      side = situation->offset_angle > 0.0f ? kLeft : kRight;
    } else {
      side = (entity->action_scratch_b & kLeft) != 0 ? kRight : kLeft;
    }
    entity->action_scratch_b = side;
    const i32 drawn = RandomNext();
    entity->action_scratch_a = static_cast<u16>(drawn % 20 + 20);
  }
  ClassifyTargetOffset(entity, situation);
  Request(entity, entity->action_scratch_b);
  Local<Vec4> point;
  OrbitPoint(point, situation, 80.0f);
  TurnTowardPointXZ(entity, point, kTurnRadius);
  StepRequestMode(entity, situation);
}

// A side, and a count of 2 to 4.
void StartPickSideAndCount::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation>) {
  const i32 side = RandomNext();
  entity->action_scratch_a = static_cast<u16>((side % 0x8000) >> 14);
  const i32 count = RandomNext();
  entity->action_scratch_b = static_cast<u16>(((count % 0xC000) >> 14) + 2);
}

F32 ScoreHasTarget::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  const Ptr<ObjectRecord> target = situation->target;
  RunningContext().SetWord(reg::v0, target.address);
  if (target) return 1.0f;
  return 0.0f;
}

// The count runs down only while the entity's largest damage is positive; at its end the side
// flips and a new count is drawn.
void StepSideCountdown::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  Request(entity, entity->action_scratch_a != 0 ? kRight : kLeft);
  const i16 count = static_cast<i16>(entity->action_scratch_b);
  if (count > 0) {
    if (entity->largest_damage > 0) entity->action_scratch_b = static_cast<u16>(count - 1);
    return;
  }
  entity->action_scratch_a = entity->action_scratch_a ^ 1;
  const i32 drawn = RandomNext();
  entity->action_scratch_b = static_cast<u16>(((drawn % 0xC000) >> 14) + 2);
}

F32 ScoreOffsetFraction::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  return OffsetFraction(situation, OffsetFractionLimits);
}

void StepOffsetBeyondLimits::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const F32 s = situation->offset_angle;
  ClassifyTargetOffset(entity, situation);
  if (s > StrafeOffsetUpper) {
    Request(entity, kRight | kAhead);
  } else if (StrafeOffsetLower > s) {
    Request(entity, kLeft | kAhead);
  }
  return StepRequestMode(entity, situation);
}

// Centred within the entity's range; exactly at the range the score is c times 0.
F32 ScoreCentredWithinReach::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  const F32 centred = 1.0f - OffsetFraction(situation, WithinReachLimits);
  const F32 distance = situation->distance_across;
  const F32 range = entity->range_limit;
  if (distance > range) return 0.0f;
  if (distance < range) return centred;
  return centred * ((distance - range) / (range * 0.5f));
}

// Heads for the point 200 units along the target's heading, with its own angle of a turn, and
// favours the mode-2 climb by a quarter.
void StepHeadAheadOfTargetBoosted::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  Local<Vec4> point;
  PointAlongHeading(point, situation, 200.0f, BoostedOrbitTurn);
  TurnTowardPointXZ(entity, point, kTurnRadius);
  situation->mode_weights[2] = situation->mode_weights[2] * 1.25f;
  StepRequestMode(entity, situation);
}

F32 ScoreCentredUnchecked::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  return 1.0f - OffsetFraction(situation, UncheckedCentredLimits);
}

// The same point from the target's own record; the target is not tested for 0.
void StepHeadAheadOfTargetLive::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  const Ptr<ObjectRecord> target = situation->target;
  Local<Vec4> point;
  const F32 sine = FloatSine(target->angles->y);
  point->x = target->position->x + sine * 200.0f;
  point->y = target->position->y;
  const F32 cosine = FloatCosine(target->angles->y);
  point->z = target->position->z + cosine * 200.0f;
  TurnTowardPointXZ(entity, point, kTurnRadius);
  RequestBit4000ByTargetHeight64(entity, situation);
}

F32 ScoreDistanceRising::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  const F32 v = situation->distance_across - 10.0f;
  if (v < 0.0f) return 0.0f;
  if (v > 100.0f) return 1.0f;
  return v / 100.0f;
}

// The tracked target is not tested for 0.
void StepFaceTrackedTarget::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  TurnTowardPointXZ(entity, entity->chosen_target.Load()->position, kTurnRadius);
  return StepRequestMode(entity, situation);
}

F32 ScoreTargetPastBandBase::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  const F32 v = situation->distance_across - situation->band_distance;
  if (v <= 0.0f) return 0.0f;
  const F32 width = situation->band_width;
  if (v > width) return 1.0f;
  return v / width;
}

// A threshold starts a sidestep of 130 frames to the side of the entity's correction; without
// one the entity faces the target.
void StepTimedSidestep::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  if (!situation->target) return;
  ClassifyTargetOffset(entity, situation);
  const i16 countdown = static_cast<i16>(entity->action_scratch_a);
  if (countdown < 1) {
    if (SidestepThreshold > entity->collision_correction[0]) {
      const F32 w = entity->collision_correction[1];
      if (w > 0.0f) {
        entity->action_scratch_a = 130, entity->action_scratch_b = 1;
      } else if (w < 0.0f) {
        entity->action_scratch_a = 130, entity->action_scratch_b = 0xFFFF;
      }
    } else {
      TurnTowardPointXZ(entity, situation->target_position, kTurnRadius);
    }
  } else {
    entity->action_scratch_a = static_cast<u16>(countdown - 1);
    const i16 side = static_cast<i16>(entity->action_scratch_b);
    if (side >= 1) {
      Request(entity, kLeft);
    } else if (side < 0) {
      Request(entity, kRight);
    }
    Request(entity, kBack);
  }
  return StepRequestMode(entity, situation);
}

F32 ScoreDistanceFalling::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  const F32 v = situation->distance_across - 20.0f;
  if (v < 0.0f) return 1.0f;
  if (v > 100.0f) return 0.0f;
  return 1.0f - v / 100.0f;
}

void StepBit40Mode::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  Request(entity, kBack);
  return StepRequestMode(entity, situation);
}

F32 ScoreCentredClose::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  if (situation->distance_across > 50.0f) return 0.0f;
  return 1.0f - OffsetFraction(situation, CloseCentredLimits);
}

void StepOffsetLadder::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const F32 s = situation->offset_angle;
  ClassifyTargetOffset(entity, situation);
  if (s >= 0.0f) {
    for (i32 rung = 0; rung < 5; ++rung) {
      if (s < LadderAhead[rung]) {
        Request(entity, kLadderAheadCodes[rung]);
        break;
      }
    }
  } else {
    for (i32 rung = 0; rung < 5; ++rung) {
      if (s > LadderBehind[rung]) {
        Request(entity, kLadderBehindCodes[rung]);
        break;
      }
    }
  }
  return StepRequestMode(entity, situation);
}

// 0 at or below the band's near edge, 1 at or beyond its far edge.
F32 ScoreTargetOverBand::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  return BandScoreRising(situation);
}

F32 BandScoreRising(Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  const F32 centre = situation->band_distance, width = situation->band_width;
  return RampUp(situation->distance_across, centre - width, centre + width);
}

void StepSideOfYaw::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const F32 y = situation->yaw_error;
  ClassifyTargetOffset(entity, situation);
  Request(entity, y >= 0.0f ? (kLeft | kAhead) : (kRight | kAhead));
  return StepRequestMode(entity, situation);
}

void StepFaceTargetA::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const Ptr<ObjectRecord> target = situation->target;
  if (!target) return;
  ClassifyTargetOffset(entity, situation);
  TurnTowardPointXZ(entity, target->position, kTurnRadius);
  return StepRequestMode(entity, situation);
}

// The code of StepFaceTargetA, in a guest function of its own.
void StepFaceTargetB::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  return StepFaceTargetA::Body(entity, situation);
}

}  // namespace lifted
