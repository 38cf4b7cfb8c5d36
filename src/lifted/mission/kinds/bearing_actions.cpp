// Action entries that rate a target by its distance or bearing, and steer toward it or to one
// side of it while keeping a height.
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"

namespace lifted {

namespace {

constexpr u16 kTurnToLarger = 0x0020;
constexpr u16 kTurnToSmaller = 0x0080;
constexpr u16 kAboveBand = 0x0100;
constexpr u16 kBelowBand = 0x0200;

void Request(Ptr<EntityRecord> entity, u16 bits) { entity->requests = entity->requests | bits; }

void TurnWithin(Ptr<EntityRecord> entity, F32 bearing, F32 upper, F32 lower) {
  if (bearing > upper) {
    Request(entity, kTurnToLarger);
  } else if (lower > bearing) {
    Request(entity, kTurnToSmaller);
  }
}

void KeepHeight(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation, F32 reference) {
  const F32 band = situation->height_band;
  const F32 y = entity->object.Load()->position->y;
  if (y > reference + band) {
    Request(entity, kAboveBand);
  } else if (y < reference - band) {
    Request(entity, kBelowBand);
  }
}

F32 AtMostOne(F32 score) { return score > 1.0f ? F32(1.0f) : score; }

}  // namespace

F32 ScoreTargetDistanceClamped::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  return AtMostOne(situation->distance_across / entity->range_limit);
}

// Nearer than its range it keeps below the target by the margin, else above it by its offset.
void SteerTowardTargetRanged::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const Ptr<ObjectRecord> target = situation->target;
  if (!target) return;
  TurnWithin(entity, situation->yaw_error, RangedBearingUpper, RangedBearingLower);
  const F32 reference = situation->distance_across < entity->range_limit
                            ? target->position->y - situation->height_above_target
                            : target->position->y + entity->reference_point->y;
  KeepHeight(entity, situation, reference);
}

F32 ScoreTargetBearingClamped::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  const F32 bearing = situation->yaw_error;
  const F32 size = bearing >= 0.0f ? bearing : -bearing;
  const F32 scaled = size / BearingScoreScale;
  return AtMostOne(scaled + scaled);
}

// The target is not tested: without one the game reads the height of the null object.
void SteerOffsetBearingAnchored::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const F32 bearing = situation->yaw_error;
  const F32 offset =
      bearing > 0.0f ? bearing - AnchoredBearingOffset : bearing + AnchoredBearingOffsetBelow;
  TurnWithin(entity, offset, AnchoredBearingUpper, AnchoredBearingLower);
  const Ptr<ObjectRecord> target = situation->target;
  KeepHeight(entity, situation, target->position->y + entity->reference_point->y);
}

// Only a change of the mode or the direction starts an animation: the direction's in mode 0,
// the turn's in mode 6.
void PlayMoveModeAnimation::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                                 i32 mode_before, i32 direction_before, F32 turn) {
  const i8 mode = entity->action_mode;
  if (mode == mode_before && entity->move_direction == direction_before) return;
  Ptr<StateEntry> row = nullptr;
  if (mode == kTurnOnTheSpot) {
    if (turn > 0.0f) {
      row = &TurnMoveAnimations[0];
    } else if (turn < 0.0f) {
      row = &TurnMoveAnimations[1];
    } else {
      return;
    }
  } else if (mode == 0) {
    row = Ptr<StateEntry>(&MoveModeAnimations[0]) + entity->move_direction;
  } else {
    return;
  }
  const Fn<void(Ptr<ObjectRecord>, u32, u32, u32, i32)> routine(row->routine);
  if (routine.pc == 0) return;
  routine(object, row->first, row->second, row->third, mode);
}

}  // namespace lifted
