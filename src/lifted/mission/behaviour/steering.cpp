// Steering requests: the direction toward a point, the turn toward one, the bands of the angle
// errors toward the target, and the request modes. Each request is ORed into the entity's request
// halfword; only the trim rule clears bits.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/game_mode.h"

namespace lifted {

namespace {

constexpr u16 kTurnPositive = 0x0020;
constexpr u16 kTurnNegative = 0x0080;
constexpr u16 kPitchPositive = 0x0100;
constexpr u16 kPitchNegative = 0x0200;
constexpr u16 kClimb = 0x4000;
constexpr u16 kDirections = 0x0C50;
constexpr u16 kTrimmed = 0xF30F;  // keeps all but the directions and the turn bits

// The direction requested in each band of a heading difference, and beyond the last band.
constexpr u16 kHeadingCodes[8] = {0x040, 0x440, 0x400, 0x410, 0x010, 0x810, 0x800, 0x840};
constexpr u16 kBeyondHeadingBands = 0x040;

// Mirrored on the two sides of an offset of 0.
constexpr u16 kAheadCodes[5] = {0x400, 0x410, 0x010, 0x810, 0x800};
constexpr u16 kBehindCodes[5] = {0x800, 0x810, 0x010, 0x410, 0x400};

enum RequestMode : u8 { kModeNone = 0, kModeWhileMoving = 1, kModeByHeight = 2 };

void Request(Ptr<EntityRecord> entity, u16 bits) { entity->requests |= bits; }

// Steps the angle into the range. A step that brings it no closer (zero or of the wrong sign)
// ends the loop, where the game's would never end.
F32 WrapInto(F32 angle, Ptr<AngleWrapRange> wrap) {
  while (angle > wrap->upper) {
    LoopHead();
    const F32 next = angle - wrap->down_step;
    if (!(next < angle)) break;
    angle = next;
  }
  while (wrap->lower > angle) {
    LoopHead();
    const F32 next = angle + wrap->up_step;
    if (!(next > angle)) break;
    angle = next;
  }
  return angle;
}

// Only the entities of classes 0 and 3 climb toward their targets.
bool ClimbingClass(Ptr<EntityRecord> entity) {
  const u8 entity_class = entity->object->spawn_parameters->entity_class;
  return entity_class == 0 || entity_class == 3;
}

// What a climb request leaves of the others, by the action mode.
void TrimRequests(Ptr<EntityRecord> entity) {
  const u16 requests = entity->requests;
  const i8 mode = entity->action_mode;
  if (mode == 1) {
    if ((entity->previous_requests & kClimb) != 0) entity->requests = requests & ~kClimb;
    return;
  }
  if (mode == 3) return;
  entity->requests = requests & kTrimmed;
}

// 1 at an offset of 0, falling to 0 at the side's limit, and on past it.
F32 CentredOffsetScore(Ptr<EntitySituation> situation, Ptr<F32> limits) {
  if (!situation->target) return 0.0f;
  const F32 x = situation->offset_angle;
  const F32 fraction = x >= 0.0f ? x / limits[0] : -x / limits[1];
  return 1.0f - fraction;
}

}  // namespace

// Nothing is requested inside the radius; on its edge the entity still steers.
void TurnTowardPointXZ::Body(Ptr<EntityRecord> entity, Ptr<Vec4> point, F32 radius) {
  const Ptr<ObjectRecord> object = entity->object;
  const F32 dz = point->z - object->position->z;
  const F32 dx = point->x - object->position->x;
  if (dz * dz + dx * dx < radius * radius) return;
  const F32 heading = FloatArcTangent2(dx, dz);
  return RequestDirectionForHeading(entity, heading);
}

void RequestTurnTowardPoint::Body(Ptr<EntityRecord> entity, Ptr<Vec4> point) {
  const Ptr<ObjectRecord> object = entity->object;
  Local<Vec4> offset;
  vu0::Load(vu0::vf16, point);
  vu0::Load(vu0::vf17, object->position);
  vu0::vf16.xyz = vu0::vf16 - vu0::vf17;
  vu0::Store(offset, vu0::vf16);
  const F32 heading = FloatArcTangent2(offset->x, offset->z);
  const F32 difference = WrapInto(heading - entity->yaw, &TurnTowardWrap);
  if (difference > TurnTowardUpper) {
    Request(entity, kTurnPositive);
  } else if (TurnTowardLower > difference) {
    Request(entity, kTurnNegative);
  }
}

// Each pair of bits is decided apart: the upper limit first, the lower only below it.
void ClassifyTargetOffset::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const F32 across = situation->yaw_error - entity->yaw_rate;
  if (across > YawErrorUpper) {
    Request(entity, kTurnPositive);
  } else if (YawErrorLower > across) {
    Request(entity, kTurnNegative);
  }
  const F32 vertical = situation->pitch_error - entity->pitch_rate;
  if (vertical > PitchErrorUpper) {
    Request(entity, kPitchPositive);
  } else if (PitchErrorLower > vertical) {
    Request(entity, kPitchNegative);
  }
}

// The first band whose threshold lies above the difference; both ends of the range go ahead.
void RequestDirectionForHeading::Body(Ptr<EntityRecord> entity, F32 heading) {
  const F32 difference = WrapAngleFcs(heading, entity->yaw);
  for (i32 band = 0; band < 8; ++band) {
    if (HeadingBands[band] > difference) return Request(entity, kHeadingCodes[band]);
  }
  Request(entity, kBeyondHeadingBands);
}

void RequestBit4000WhileMoving::Body(Ptr<EntityRecord> entity) {
  if (!ClimbingClass(entity)) return;
  const u16 requests = entity->requests;
  if ((requests & kDirections) != 0 && entity->action_mode != 3) {
    entity->requests = requests | kClimb;
  }
}

// A climb while the target lies higher than the entity by more than the block's offset. The
// request comes before the class test, so every class climbs, but only these trim.
void RequestBit4000ByTargetHeight::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const Ptr<ObjectRecord> target = situation->target;
  if (!target) return;
  const F32 height =
      (target->position->y - situation->height_above_target) - entity->object->position->y;
  if (!(height < 0.0f)) return;
  Request(entity, kClimb);
  if (!ClimbingClass(entity)) return;
  TrimRequests(entity);
}

// The same with a fixed margin of 64, trimming whether or not it climbs. The block must name a
// target.
void RequestBit4000ByTargetHeight64::Body(Ptr<EntityRecord> entity,
                                          Ptr<EntitySituation> situation) {
  const Ptr<ObjectRecord> target = situation->target;
  if (entity->object->position->y > target->position->y - 64.0f) Request(entity, kClimb);
  if (!ClimbingClass(entity)) return;
  TrimRequests(entity);
}

// Every tenth frame the mode is drawn again from four weights, two of them with a random part;
// the mode's rule then runs on every call.
void StepRequestMode::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  if (BattleFrameCounter % 10 == 0) {
    F32 scale = 1.0f;
    if (entity->object->spawn_parameters->reserve_units >= 1) {
      const F32 fraction = GetEntityReserveFraction(entity);
      const F32 g = situation->offset_angle * ModeOffsetFactor;
      const F32 k = g >= 0.0f ? 1.0f - g : g + 1.0f;
      scale = (fraction + 0.25f) * k;
    }
    F32 weights[4];
    const Ptr<F32> given = situation->mode_weights;
    weights[0] = given[0];
    const i32 first = RandomNext();
    weights[1] = scale * (given[1] + ToFloat(first & 0xFFFF) / ModeRandomDivisor * 0.25f);
    const i32 second = RandomNext();
    weights[3] = given[3];
    weights[2] = scale * (given[2] + 0.25f * ToFloat(second & 0xFFFF) / ModeRandomDivisor);
    F32 best = 0.0f;
    u8 mode = kModeNone;
    for (u8 i = 0; i < 4; ++i) {
      if (weights[i] > best) best = weights[i], mode = i;
    }
    entity->request_mode = mode;
  }
  switch (entity->request_mode) {
    case kModeNone: return EmptyFunctionAt178A48();
    case kModeWhileMoving: return RequestBit4000WhileMoving(entity);
    case kModeByHeight: return RequestBit4000ByTargetHeight(entity, situation);
    default: return;
  }
}

void RequestDirectionBands::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const F32 x = situation->offset_angle;
  ClassifyTargetOffset(entity, situation);
  if (x >= 0.0f) {
    for (i32 band = 0; band < 5; ++band) {
      if (OffsetBandsAhead[band] > x) return Request(entity, kAheadCodes[band]);
    }
    return;
  }
  for (i32 band = 0; band < 5; ++band) {
    if (OffsetBandsBehind[band] < x) return Request(entity, kBehindCodes[band]);
  }
}

F32 ScoreCentredOffsetA::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  return CentredOffsetScore(situation, CentredOffsetLimitsA);
}

void StepDirectionBandsAndMode::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  RequestDirectionBands(entity, situation);
  return StepRequestMode(entity, situation);
}

void ClearActionScratch::Body(Ptr<EntityRecord> entity) {
  entity->action_scratch_b = 0;
  entity->action_scratch_a = 0;
}

F32 ScoreCentredOffsetB::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  return CentredOffsetScore(situation, CentredOffsetLimitsB);
}

}  // namespace lifted
