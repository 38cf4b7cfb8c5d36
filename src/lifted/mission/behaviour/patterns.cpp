// The distance and offset scores of the actions, the side-step and weave patterns, and what an
// entity does without a target.
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/actions.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/entity.h"

namespace lifted {

namespace {

constexpr u16 kAhead = 0x0010;
constexpr u16 kBack = 0x0040;
constexpr u16 kLeft = 0x0400;
constexpr u16 kRight = 0x0800;
constexpr i8 kHoldingState = 11;
constexpr i32 kNoIdleRoutine = 0x450000;  // what is left in v0 for a selector out of range

void Request(Ptr<EntityRecord> entity, u16 bits) { entity->requests |= bits; }

// A side mode of 0 to 2 and a time of 30 to 105 in steps of 15.
void DrawTimedSide(Ptr<EntityRecord> entity) {
  const i32 mode = RandomNext();
  entity->action_scratch_a = static_cast<u16>((mode % 0xC000) >> 14);
  const i32 time = RandomNext();
  entity->action_scratch_b = static_cast<u16>(15 * ((time % 0x18000) >> 14) + 30);
}

}  // namespace

F32 ScoreCentredOffsetC::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  return 1.0f - OffsetFraction(situation, CentredOffsetLimitsC);
}

void StartPickSide::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation>) {
  const i32 drawn = RandomNext();
  entity->action_scratch_a = static_cast<u16>((drawn % 0x8000) >> 14);
}

void StepSideRequest::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  Request(entity, entity->action_scratch_a == 1 ? kRight : kLeft);
  return RequestBit4000ByTargetHeight(entity, situation);
}

F32 ScoreTargetNearerThanBand::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  return RampDown(situation->distance_across, 80.0f,
                  situation->band_distance - situation->band_width);
}

void StepClassifyTarget::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  return ClassifyTargetOffset(entity, situation);
}

// Without a target the kind's idle routine runs, given the spawn parameters' argument.
i32 RunIdleBehaviour::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const Ptr<ObjectRecord> target = situation->target;
  if (target) return static_cast<i32>(target.address);
  const Ptr<SpawnParameters> parameters = entity->object->spawn_parameters;
  const i8 selector = parameters->idle_routine;
  if (static_cast<u32>(selector) > 2) return kNoIdleRoutine;
  const IdleRoutine routine = IdleRoutines[selector];
  if (!routine) return 0;
  return routine(entity, parameters->idle_argument);
}

// Spells of 120 to 240 frames, each of a drawn mode; `chance` is the percentage of the modes 3
// and 4. The call that starts a spell requests nothing.
void IdleWander::Body(Ptr<EntityRecord> entity, i32 chance) {
  const i16 countdown = static_cast<i16>(entity->action_scratch_a);
  if (countdown < 1) {
    const i32 length = RandomNext();
    entity->action_scratch_a = static_cast<u16>(40 * (length % 4) + 120);
    const i32 roll = RandomNext();
    if (roll % 100 < chance) {
      const i32 mode = RandomNext();
      entity->action_scratch_b = static_cast<u16>(mode % 2 + 3);
    } else {
      const i32 mode = RandomNext();
      entity->action_scratch_b = static_cast<u16>(mode % 3);
    }
    return;
  }
  const i16 mode = static_cast<i16>(entity->action_scratch_b);
  entity->action_scratch_a = static_cast<u16>(countdown - 1);
  if (mode >= 1) Request(entity, WanderRequests[mode]);
}

// In the holding state, ahead once held for 90 calls.
void StepRequestAfterHold::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation>) {
  if (entity->action_mode != kHoldingState) return;
  const i16 count = static_cast<i16>(entity->action_scratch_a);
  if (count > 89) {
    Request(entity, kAhead);
  } else {
    entity->action_scratch_a = static_cast<u16>(count + 1);
  }
}

F32 ScoreTargetBeyondBand::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  return BandScoreRising(situation);
}

// A weave mode of 0 to 4, held for 30 to 150 frames.
void StartPickWeave::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation>) {
  const i32 mode = RandomNext();
  entity->action_scratch_a = static_cast<u16>((mode % 81920) >> 14);
  const i32 time = RandomNext();
  entity->action_scratch_b = static_cast<u16>(30 * ((time % 81920) >> 14) + 30);
}

// The mode in force requests its pattern before a run-out timer draws the next.
void StepWeave::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  const i16 mode = static_cast<i16>(entity->action_scratch_a);
  const i16 timer = static_cast<i16>(entity->action_scratch_b);
  Request(entity, WeavePatterns[mode]);
  if (timer < 1) {
    StartPickWeave(entity, situation);
  } else {
    entity->action_scratch_b = static_cast<u16>(timer - 1);
  }
  return StepRequestMode(entity, situation);
}

F32 ScoreTargetClose::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  return RampDown(situation->distance_across, 20.0f, 80.0f);
}

void StartPickSideTimed::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation>) {
  DrawTimedSide(entity);
}

// Back, and to a side in modes 1 and 2; each store is of the requests as first read.
void StepSideWithBit40::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  const i16 mode = static_cast<i16>(entity->action_scratch_a);
  const u16 requests = entity->requests;
  entity->requests = requests | kBack;
  if (mode == 1) entity->requests = requests | kLeft | kBack;
  if (mode == 2) entity->requests = requests | kRight | kBack;
  const i16 timer = static_cast<i16>(entity->action_scratch_b);
  if (timer < 1) {
    DrawTimedSide(entity);
  } else {
    entity->action_scratch_b = static_cast<u16>(timer - 1);
  }
  return StepRequestMode(entity, situation);
}

F32 ScoreTargetWithinBand::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  const F32 centre = situation->band_distance, width = situation->band_width;
  return RampDown(situation->distance_across, centre - width, centre + width);
}

// Near (1 under 100, 0 over 200) and centred; no target test.
F32 ScoreTargetNearCentred::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  const F32 nearness = LinearFalloff(situation->distance_across, 150.0f, 50.0f);
  return nearness * (1.0f - OffsetFraction(situation, NearCentredLimits));
}

void StepBit40A::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  Request(entity, kBack);
  return RequestBit4000WhileMoving(entity);
}

F32 ScoreDistanceWithinBand::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  return LinearFalloff(situation->distance_across, situation->band_distance, situation->band_width);
}

// The code of StepBit40A, in a guest function of its own.
void StepBit40B::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  return StepBit40A::Body(entity, situation);
}

void StepBit40C::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  Request(entity, kBack);
  return RequestBit4000ByTargetHeight(entity, situation);
}

}  // namespace lifted
