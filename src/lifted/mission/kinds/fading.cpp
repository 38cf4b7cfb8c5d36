// The driven kind's set-up and drive state, the think routine whose action choice fades the
// current action out, and the action entries that keep a target within bands of bearing.
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/render/animation/routines.h"

namespace lifted {

namespace {

// entry.cpp holds the same address under the same name, so the two must change together.
constexpr Fn<void(Ptr<EntityRecord>)> kEndObjectAttachedEffects{0x1819A0};

constexpr u64 kHovering = u64{1} << 54;
// Either bit is enough to count as contact, since the test is for a non-zero result.
constexpr u64 kGroundContact = (u64{1} << 56) | (u64{1} << 57);
constexpr i8 kRisingMode = 16;  // the mode of the kinds that move up and down
constexpr u16 kMoveTowardSmallerY = 0x4000;
constexpr u16 kTurnToLarger = 0x0020;
constexpr u16 kTurnToSmaller = 0x0080;
constexpr u16 kAboveBand = 0x0100;
constexpr u16 kBelowBand = 0x0200;
constexpr i32 kClosingAnimation = 28;  // or the one after it
constexpr i32 kClosingBlend = 30;

constexpr i32 kFadingActions = 4;
// SelectEntityWeapon skips entry i when bit 2 + i is set, so 0x08 turns off entry 1 and 0x10 entry
// 2. Entries 0 and 3 are not touched by these bits.
constexpr u8 kWeaponBits = 0x18;
constexpr u8 kSecondWeaponOff = 0x08;
constexpr u8 kThirdWeaponOff = 0x10;

// Only adds bits; clearing them is left to the states, once the drive routine has run.
void Request(Ptr<EntityRecord> entity, u16 bits) { entity->requests = entity->requests | bits; }

// Three quarters of the base, and a random part of up to half of it.
void DrawHold(Ptr<EntityRecord> entity, u32 base) {
  // A base of 100 gives 75 plus 0 to 49, so a hold of 75 to 124 frames.
  u32 hold = base - (base >> 2);
  // For a base of 0 or 1 the half is 0 and would make the remainder divide by zero; the hold is
  // then the base itself.
  if ((base >> 1) != 0) {
    const i32 drawn = RandomNext();
    hold += static_cast<u32>(Rem(drawn, static_cast<i32>((base >> 1) << 14))) >> 14;
  }
  entity->action_duration = static_cast<u16>(hold);
}

// In the rising mode a height about the target's, else always down.
void KeepHeightOrSink(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  // The caller must have checked the target, because the rising mode reads its position.
  if (entity->action_mode != kRisingMode) return Request(entity, kMoveTowardSmallerY);
  const F32 reference = situation->target.Load()->position->y - situation->height_above_target;
  const F32 y = entity->object.Load()->position->y;
  // With a target y of 0, a height of 50 and a band of 10, the reference is -50: a y over -40 asks
  // for kAboveBand, one under -60 for kBelowBand, and between them nothing is asked.
  if (y > reference + situation->height_band) {
    Request(entity, kAboveBand);
  } else if (y < reference - situation->height_band) {
    Request(entity, kBelowBand);
  }
}

// Every tenth frame, an obstacle in the nearer half of two feelers ends the hold.
void LookAhead(Ptr<EntityRecord> entity) {
  if (BattleFrameCounter % 10 != 0) return;
  const Ptr<ObjectRecord> object = entity->object;
  const F32 found = ProbeFootprintSides(object->matrix, object->radius * 0.75f,
                                        object->height * -0.75f, 600.0f, 150.0f);
  // Making the elapsed count equal to the duration fails the chooser's hold test, so its next run
  // scores the actions again. The probe's result can have either sign, hence Abs.
  if (Abs(found) > 0.5f) entity->action_elapsed = entity->action_duration;
}

F32 Size(F32 value) { return value < 0.0f ? -value : value; }

}  // namespace

// The held bearing of two entries: their constants differ and nothing else.
void KeepBearingOffsetHeldWith(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation,
                               Ptr<F32> limits) {
  if (!situation->target) return;
  if (entity->action_mode == kRisingMode) {
    // action_scratch_a counts the calls until the height is judged again, and action_scratch_b
    // holds the request repeated meanwhile. The count is read as signed, so a stored value of
    // 0x8000 or more counts as run out.
    const i16 countdown = static_cast<i16>(entity->action_scratch_a.Load());
    if (countdown >= 1) {
      entity->action_scratch_a = static_cast<u16>(countdown - 1);
    } else {
      const F32 seen = Size(situation->offset_angle);
      const F32 y = entity->object.Load()->position->y;
      if (seen < limits[0]) {
        // Close to the bearing, the height is measured from zero and not from the target, and
        // there is no band: one of the two requests is made.
        entity->action_scratch_b = y > -situation->height_above_target ? kAboveBand : kBelowBand;
      } else {
        // In the middle zone the situation's own height and band apply; beyond it the entity aims
        // for the target's own y, within 10 either way.
        const bool near = seen < limits[1];
        const F32 offset = near ? situation->height_above_target.Load() : F32(0.0f);
        const F32 band = near ? situation->height_band.Load() : F32(10.0f);
        const F32 reference = situation->target.Load()->position->y - offset;
        // Inside the band neither branch runs, so the request held from before goes on. With a
        // reference of 100 and a band of 10, a y of 105 changes nothing.
        if (y > reference + band) {
          entity->action_scratch_b = kAboveBand;
        } else if (y < reference - band) {
          entity->action_scratch_b = kBelowBand;
        }
      }
      // A draw of 10 to 59: after a 10, ten calls count down and the eleventh judges the height
      // again.
      entity->action_scratch_a = static_cast<u16>(RandomNext() % 50 + 10);
    }
    Request(entity, entity->action_scratch_b);
  } else {
    Request(entity, kMoveTowardSmallerY);
  }
  const F32 bearing = situation->yaw_error;
  // The empty branches are the two bands, one each side of zero, where the bearing is left alone.
  // Nearer to zero the turn is the opposite of the one beyond the outer limit, which keeps the
  // target off to one side.
  if (bearing > limits[2]) {
    Request(entity, kTurnToLarger);
  } else if (bearing > limits[3]) {
  } else if (bearing > 0.0f) {
    Request(entity, kTurnToSmaller);
  } else if (bearing > limits[4]) {
    Request(entity, kTurnToLarger);
  } else if (bearing > limits[5]) {
  } else {
    Request(entity, kTurnToSmaller);
  }
  LookAhead(entity);
}

void InitDrivenEntityKind::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  // Runs before the assignments below, so the routines and state set here are the ones that stand.
  InitMissionObject(entity, object);
  entity->drive_routine = EntityRoutine(UpdateWalkingMachine.pc);
  SetObjectState(entity, EntityState(StepEntityEngageState.pc));
  // RestartMissionEntity calls this for an entity not yet marked dead.
  entity->finaliser = kEndObjectAttachedEffects;
  const i16 effect = spawn->attached_effect;
  if (effect > 0) SpawnObjectAttachedEffects(entity, object, effect);
}

// Once on the ground in mode 0 the drive ends with a closing animation and is dropped.
u32 StateRunDriveRoutine::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  if (entity->state_timer == 0) {
    const i8 mode = entity->action_mode;
    entity->flag_bits = entity->flag_bits & ~kHovering;
    // Asked for before the drive routine runs, so it takes effect in this first frame.
    if (mode == kRisingMode) Request(entity, kMoveTowardSmallerY);
  }
  const EntityRoutine drive = entity->drive_routine;
  if (drive) {
    drive(entity, object);
    // Tested after the drive call, which may have changed the mode or the contact bits.
    if (entity->action_mode == 0 && (entity->flag_bits & kGroundContact) != 0) {
      const i32 draw = RandomNext();
      // Bit 14 of the draw picks the animation: 0x3FFF gives 28 and 0x4000 gives 29.
      PlayAnimation(object, kClosingAnimation + ((draw & 0x7FFF) >> 14), kClosingBlend, 0);
      // With the routine gone, later frames only pass the requests on and clear them, and the
      // closing animation is not started again.
      entity->drive_routine = nullptr;
    }
  }
  const u16 requests = entity->requests;
  entity->requests = 0;
  entity->previous_requests = requests;
  return requests;
}

// As the ordinary action choice, but the current action's favour falls from 2 to 0 over 300
// frames.
void ChooseObjectActionFading::Body(Ptr<EntityRecord> entity, Ptr<ActionEntry> table, i32 count,
                                    Ptr<EntitySituation> situation) {
  // The current action is the default, so it stays while its hold lasts and also when no entry
  // scores above 0.
  Ptr<ActionEntry> choice = entity->action_row;
  if (!(entity->action_elapsed < entity->action_duration) && count >= 1) {
    F32 best = 0.0f;
    for (i32 i = 0; i < count; ++i) {
      LoopHead();
      const Ptr<ActionEntry> entry = table + i;
      const ActionScore score_routine = entry->score;
      if (!score_routine) continue;
      const F32 raw = score_routine(entity, situation);
      F32 score = entry->weight * raw;
      if (entry == entity->action_row) {
        const F32 favour = ComputeRemainingRatioBoost(entity->action_elapsed, 300);
        // A favour of 2 doubles the score, 1.5 leaves it as it is and 1 brings it to 0, at which
        // point any other entry with a positive score wins.
        score = score * ((favour - 1.0f) + (favour - 1.0f));
        // Being stuck weakens only the action now running, which makes a change more likely.
        if (IsObjectStuck(entity, entity->object) != 0) {
          score = score * LinearFalloff(ToFloat(entity->stuck_count), 60.0f, 30.0f);
        }
      }
      // The comparison is strict, so the earlier of two equal entries wins.
      if (score > best) best = score, choice = entry;
    }
  }
  if (choice == entity->action_row) {
    // Winning again draws no new hold: the count runs on past the duration, and the actions are
    // scored again on the next call.
    entity->action_elapsed = static_cast<u16>(entity->action_elapsed + 1);
    return;
  }
  // The count, row and hold are set before the start routine runs, so whatever it changes in them
  // stands.
  entity->action_elapsed = 0;
  entity->action_row = choice;
  DrawHold(entity, choice->hold_base);
  const ActionRoutine start = choice->start;
  if (start) start(entity, situation);
}

// After the choices, the mode decides which weapon is out and how big the body is, for the next
// frame.
void FadingChoiceThink::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  Local<EntitySituation> situation;
  BuildEntitySituation(entity, situation, entity->chosen_target);
  ChooseObjectActionFading(entity, Ptr<u8>(&FadingActions[0]).As<ActionEntry>(), kFadingActions,
                           situation);
  // Still works with the weapon bits the previous call left, as they are renewed only at the end.
  SelectEntityWeapon(entity, object->spawn_parameters, situation);
  RequestObjectFire(entity, object, situation);
  RequestSpecialWeaponFire(entity, object, situation);
  RequestVerticalMove(entity, object, situation);
  if (entity->action_mode == kRisingMode) {
    // Both bits are cleared first so that exactly one ends up set: 0x09 becomes 0x11 here, and
    // 0x11 becomes 0x09 in the other branch.
    entity->weapon_flags = (entity->weapon_flags & ~kWeaponBits) | kThirdWeaponOff;
    // The size is worked out from the scale and not from the old size, so repeating it each frame
    // doesn't make the body grow. LookAhead probes with this radius and height.
    object->radius = object->scale->x * 6.0f;
    object->height = object->scale->y * 10.0f;
  } else {
    entity->weapon_flags = (entity->weapon_flags & ~kWeaponBits) | kSecondWeaponOff;
    const Ptr<SpawnParameters> spawn = object->spawn_parameters;
    object->radius = spawn->radius_factor * object->scale->x;
    object->height = spawn->height_factor * object->scale->y;
  }
}

void KeepBearingOffsetHeldB::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  KeepBearingOffsetHeldWith(entity, situation, &HeldBearingLimitsB[0]);
}

F32 ScoreRangeHeadingGap::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  // The distance counts as a share of the range limit, capped at 1. Half the range with a scaled
  // angle of -0.5 scores 0.25; a zero angle scores 0 at any distance.
  F32 range = situation->distance_across / entity->range_limit;
  if (range > 1.0f) range = 1.0f;
  const F32 seen = situation->offset_angle * GapHeadingFactor;
  return range * Size(seen);
}

void KeepBearingInBand::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  if (!situation->target) return;
  KeepHeightOrSink(entity, situation);
  const F32 bearing = situation->yaw_error;
  // A bearing exactly on a limit counts as inside the band and asks for no turn.
  if (bearing > BandBearingUpper) {
    Request(entity, kTurnToLarger);
  } else if (bearing < BandBearingLower) {
    Request(entity, kTurnToSmaller);
  }
  LookAhead(entity);
}

F32 ScoreRangeHeadingMatch::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  const F32 range = RampUp(situation->distance_across, 0.0f, entity->range_limit);
  const F32 seen = situation->offset_angle * MatchHeadingFactor;
  // This is 1 less the size of the scaled angle. A scaled angle of -0.25 gives 0.75, and with a
  // range part of 0.5 the score is 0.625. As the parts are added, a target dead ahead scores even
  // at no distance.
  const F32 facing = seen >= 0.0f ? 1.0f - seen : seen + 1.0f;
  return facing * 0.5f + range * 0.5f;
}

void KeepBearingOffsetHeld::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  KeepBearingOffsetHeldWith(entity, situation, &HeldBearingLimits[0]);
}

F32 ScoreBearingMagnitude::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  if (!situation->target) return 0.0f;
  const F32 bearing = situation->yaw_error;
  // Each side of zero has its own factor, so equal bearings left and right can score differently.
  return bearing >= 0.0f ? bearing * MagnitudeFactor : -bearing * MagnitudeFactorBelow;
}

void KeepBearingOnLimits::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  if (!situation->target) return;
  KeepHeightOrSink(entity, situation);
  const F32 bearing = situation->yaw_error;
  // Unlike KeepBearingInBand there is no quiet zone: every bearing asks for a turn, and the
  // direction flips at each limit and at zero, which draws the bearing toward the limit on its own
  // side.
  if (bearing > LimitsBearingUpper) {
    Request(entity, kTurnToLarger);
  } else if (bearing > 0.0f) {
    Request(entity, kTurnToSmaller);
  } else if (bearing > LimitsBearingLower) {
    Request(entity, kTurnToLarger);
  } else {
    Request(entity, kTurnToSmaller);
  }
  LookAhead(entity);
}

}  // namespace lifted
