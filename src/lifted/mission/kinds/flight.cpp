// Helpers of the kinds that fly: the animation of a weapon mode, firing a weapon from the mounts
// on the kind's parts, a spinning dive, and the think routine of two actions.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/records/model.h"
#include "lifted/records/tables.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u8 kSecondSide = 0x02;  // of the weapon flags
constexpr u8 kLastWeapon = 4;
constexpr u8 kSplitWeapon = 2;  // fires one mount, on either side
constexpr i32 kFlightActions = 2;
constexpr u16 kAhead = 0x0010;

// The weapon sequence of the kinds that fire from their parts.
constexpr i8 kWeaponReady = 0;
constexpr i8 kBeforeFiring = 20;
constexpr i8 kFiring = 21;
constexpr i8 kAfterFiring = 22;
constexpr bool IsSequencedKind(u8 kind) { return kind == 9 || kind == 6; }

constexpr u64 kMovingNow = u64{1} << 32;
constexpr u64 kMovedBefore = u64{1} << 33;
constexpr u16 kBankOneWay = 0x0080;
constexpr u16 kBankOtherWay = 0x0020;
constexpr u16 kRise = 0x0200;
constexpr u16 kSink = 0x0100;
constexpr u16 kFire = 0x8000;
constexpr i32 kBodyPart = 1;
constexpr i32 kSineSteps = 4096;
constexpr i32 kCosineOffset = 1024;

u32 FlightSineStep(F32 angle) {
  return static_cast<u32>(Trunc(angle * 4096.0f / SequencedSineTurn)) & (kSineSteps - 1);
}

// Mode 0 fires what fires at once and starts the sequence of a weapon that needs it; the
// sequence waits for its animations, fires once, and changes sides at its end.
void StepWeaponSequence(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                        Ptr<SpawnParameters> spawn) {
  switch (entity->action_mode) {
    case kBeforeFiring:
      if (IsFirstChannelFinished(object) != 0) entity->action_mode = kFiring;
      return;
    case kFiring:
      if (FireWeaponEntry(entity, object, entity->locked_target, entity->target_displacement, 1) !=
          0) {
        entity->action_mode = kAfterFiring;
      }
      return;
    case kAfterFiring:
      if (IsFirstChannelFinished(object) != 0) {
        entity->action_mode = kWeaponReady;
        entity->weapon_flags = entity->weapon_flags ^ kSecondSide;
      }
      return;
    case kWeaponReady: {
      FireWeaponEntry(entity, object, entity->locked_target, entity->target_displacement,
                      entity->requests & kFire);
      if ((entity->requests & kFire) == 0) return;
      const u8 weapon = static_cast<u8>(entity->weapon.Load());
      if (weapon <= kLastWeapon && IsSequencedKind(spawn->weapons[weapon]->kind) &&
          entity->locked_target && entity->weapon_cooldown == 0) {
        entity->action_mode = kBeforeFiring;
      }
      return;
    }
    default: return;
  }
}

Ptr<StateEntry> WeaponModeRow(i8 mode, bool second_side) {
  switch (mode) {
    case 0: return &WeaponModeAnimations[0];
    case 20: return &WeaponModeAnimations[second_side ? 3 : 1];
    case 22: return &WeaponModeAnimations[second_side ? 4 : 2];
    default: return nullptr;
  }
}

}  // namespace

// Only a change of the mode or the direction since the step began starts the mode's animation.
void PlayWeaponModeAnimation::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                                   i32 mode_before, i32 direction_before) {
  const i8 mode = entity->action_mode;
  if (mode == mode_before && entity->move_direction == direction_before) return;
  const Ptr<StateEntry> row = WeaponModeRow(mode, (entity->weapon_flags & kSecondSide) != 0);
  if (!row) return;
  const StateEntry::ModeRoutine routine(row->routine);
  if (routine.pc == 0) return;
  routine(object, row->first, row->second, row->third, row);
}

// The mounts come from the kind's own bytes; the split weapon fires one, from its first mount or
// from half way along, by side. The bytes of the fifth weapon are those that follow the tables.
i32 FireWeaponEntry::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                          Ptr<ObjectRecord> target, Ptr<Vec4> motion, i32 start) {
  const u8 weapon = static_cast<u8>(entity->weapon.Load());
  if (weapon > kLastWeapon) return 0;
  const Ptr<WeaponEntry> entry = object->spawn_parameters.Load()->weapons + weapon;
  const Ptr<i8> firsts = Ptr<u8>(entity->first_mounts).As<i8>();
  const Ptr<i8> counts = Ptr<u8>(entity->mount_counts).As<i8>();
  i32 first;
  i32 count;
  if (weapon == kSplitWeapon) {
    first = firsts[kSplitWeapon];
    if ((entity->weapon_flags & kSecondSide) != 0) first += counts[kSplitWeapon] >> 1;
    count = 1;
  } else {
    count = counts[weapon];
    first = firsts[weapon];
  }
  return StepWeaponBurst(entity, object, target, motion, entry->kind, entity->index, first, count,
                         entry->weapon, entry->cooldown, 7 - (entry->aim >> 5),
                         Ptr<void>(entry->data), start);
}

// The flight of the multi-part flyer: eight-way moves, a bank that springs toward its request
// and turns the heading, a vertical speed with the tilt of its body, and its weapon sequence.
void StepSequencedFlight::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  const i8 mode_before = entity->action_mode;
  const i8 direction_before = entity->move_direction;
  VectorCopy(entity->previous_position, object->position);
  const u64 flags = entity->more_flag_bits;
  entity->more_flag_bits = (flags & ~kMovedBefore) | ((flags & kMovingNow) << 1) | kMovingNow;
  StepWeaponSequence(entity, object, spawn);
  PlayWeaponModeAnimation(entity, object, mode_before, direction_before);
  CycleWeaponOnNewRequest(entity);
  entity->move_direction = DirectionOfRequests(entity->requests);
  AccelerateEntity(entity, object, entity->move_direction, 1, spawn->drive_acceleration,
                   spawn->drive_speed_limit, spawn->drive_damping);
  MoveObjectWithCollision(entity, object, entity->velocity);

  const u16 requests = entity->requests;
  const F32 bank_toward = (requests & kBankOneWay) != 0     ? F32(1.0f)
                          : (requests & kBankOtherWay) != 0 ? F32(-1.0f)
                                                            : F32(0.0f);
  const Ptr<ModelPart> body = object->parts.Load() + kBodyPart;
  const F32 bank = body->angles->z;
  const F32 speed = entity->pitch_rate;
  const F32 kept = speed * BankKeep;
  const F32 scaled = bank / BankDivisor;
  const F32 pull = BankGain * scaled;
  const F32 next_speed = (kept - pull) + bank_toward * BankGain;
  entity->pitch_rate = next_speed;
  F32 banked = WrapDown(bank + next_speed, BankUpper, BankUpperWrap);
  banked = WrapUp(banked, BankLower, BankLowerWrap);
  body->angles->z = banked;

  const F32 rate = entity->yaw_rate * 0.25f;
  entity->yaw_rate = rate;
  const F32 turned = rate + (spawn->turn_acceleration * banked) / BankTurnDivisor;
  entity->yaw_rate = turned;
  object->angles->y = object->angles->y - turned;
  if (object->angles->y > SequencedHeadingUpper) {
    object->angles->y =
        WrapDown(object->angles->y, SequencedHeadingUpper, SequencedHeadingUpperWrap);
  }
  if (object->angles->y < SequencedHeadingLower) {
    object->angles->y = WrapUp(object->angles->y, SequencedHeadingLower, SequencedHeadingLowerWrap);
  }
  const F32 yaw = object->angles->y + SequencedYawOffset;
  entity->yaw = yaw;
  if (SequencedYawOffset < yaw) entity->yaw = yaw - SequencedYawWrap;

  if ((requests & kRise) != 0) {
    const F32 tilt = body->angles->x + TiltStepUp;
    body->angles->x = tilt;
    if (tilt > TiltUpper) body->angles->x = TiltUpper;
    const F32 vertical = entity->velocity->y + spawn->climb_acceleration;
    entity->velocity->y = vertical;
    const F32 limit = spawn->climb_speed_limit * 0.5f;
    if (limit < vertical) entity->velocity->y = limit;
  } else if ((requests & kSink) != 0) {
    const F32 tilt = body->angles->x - TiltStepDown;
    body->angles->x = tilt;
    if (tilt < TiltLower) body->angles->x = TiltLower;
    const F32 vertical = entity->velocity->y - spawn->climb_acceleration;
    entity->velocity->y = vertical;
    const F32 limit = -spawn->climb_speed_limit;
    if (limit > vertical) entity->velocity->y = limit;
  } else {
    const F32 tilt = body->angles->x;
    if (tilt > TiltReturn) {
      body->angles->x = tilt - TiltReturn;
    } else if (tilt < TiltReturnBelow) {
      body->angles->x = tilt + TiltReturn;
    } else {
      body->angles->x = 0.0f;
    }
    entity->velocity->y = entity->velocity->y * spawn->drive_damping;
  }

  const F32 pitch = -object->angles->x;
  entity->aim_pitch = pitch;
  const u32 yaw_step = FlightSineStep(entity->yaw);
  const u32 pitch_step = FlightSineStep(pitch);
  entity->aim_direction->x = SineTable[pitch_step + kCosineOffset] * SineTable[yaw_step];
  entity->aim_direction->y = -SineTable[pitch_step];
  entity->aim_direction->w = 1.0f;
  entity->aim_direction->z =
      SineTable[pitch_step + kCosineOffset] * SineTable[yaw_step + kCosineOffset];

  const i32 moving = static_cast<i32>((entity->more_flag_bits >> 32) & 1);
  MarkAttachedEffect(entity->effects[0], moving);
  MarkAttachedEffect(entity->effects[1], -moving);
  MarkAttachedEffect(entity->effects[2], moving);
  MarkAttachedEffect(entity->effects[3], -moving);
}

// Its first frame stops it and starts the effect it was given; then it drives ahead, noses over
// to a limit, falls ever faster to a limit and spins.
void StepSpinningDrive::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const i16 timer = entity->state_timer;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if (timer == 0) {
    const i16 effect = entity->more_effects[0];
    entity->velocity->w = 1.0f;
    entity->velocity->x = 0.0f;
    entity->velocity->y = 0.0f;
    entity->velocity->z = 0.0f;
    InitEffectStateOnce(effect > 0 ? Ptr<void>(EffectRecordsByTag + effect) : nullptr);
    entity->more_effects[0] = 0;
  }
  AccelerateEntity(entity, object, 0, 1, spawn->drive_acceleration, spawn->drive_speed_limit,
                   spawn->drive_damping);
  MoveObjectWithCollision(entity, object, entity->velocity);
  const F32 pitch = object->angles->x + SpinDivePitchStep;
  object->angles->x = pitch;
  if (SpinDivePitchLimit < pitch) object->angles->x = SpinDivePitchLimit;
  const F32 fall = entity->velocity->y + spawn->climb_acceleration;
  const F32 limit = spawn->climb_speed_limit * SpinDiveFallFactor;
  entity->velocity->y = fall;
  if (limit < fall) entity->velocity->y = limit;
  const F32 roll = object->angles->z + SpinDiveRollStep;
  object->angles->z = roll;
  if (SpinDiveRollUpper < roll) {
    object->angles->z = WrapDown(roll, SpinDiveRollUpper, SpinDiveRollUpperWrap);
  }
  const F32 settled = object->angles->z;
  if (SpinDiveRollLower > settled) {
    object->angles->z = WrapUp(settled, SpinDiveRollLower, SpinDiveRollLowerWrap);
  }
  MarkAttachedEffect(entity->effects[0], 1);
  MarkAttachedEffect(entity->effects[1], -1);
}

// As the flight think of the entity core, with a list of two actions; it always asks to go
// ahead, last.
u32 FlightThinkTwoEntry::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  Local<EntitySituation> situation;
  BuildEntitySituation(entity, situation, entity->chosen_target);
  ChooseObjectAction(entity, Ptr<u8>(&FlightTwoActions[0]).As<ActionEntry>(), kFlightActions,
                     situation);
  SelectEntityWeapon(entity, object->spawn_parameters, situation);
  RequestObjectFire(entity, object, situation);
  RequestVerticalMove(entity, object, situation);
  const u16 requests = entity->requests | kAhead;
  entity->requests = requests;
  return requests;
}

}  // namespace lifted
