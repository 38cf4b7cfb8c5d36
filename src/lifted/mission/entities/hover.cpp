// The hover craft: it keeps its target as the turret does, attacks twice a frame, locks on within
// its weapon's envelope, drifts and turns where it is asked, starts a motion on each change of
// mode or direction, and runs its engine sounds and four effects while it moves.
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/angles.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/entities/targeting.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr EntityState kStepHoverDecision{0x182CE8};
constexpr Fn<void(Ptr<EntityRecord>)> kEndObjectAttachedEffects{0x1819A0};

constexpr u16 kTurnPositive = 0x20;
constexpr u16 kTurnNegative = 0x80;
constexpr u16 kPushDown = 0x2000;  // toward +y
constexpr u16 kPushUp = 0x4000;    // toward -y
constexpr u16 kNextWeapon = 0x1000;
constexpr u16 kFire = 0x8000;
constexpr i8 kLastWeapon = 3;

constexpr i8 kNormalMode = 0;
constexpr i8 kTurningInPlace = 6;
constexpr u64 kMovesNow = u64{1} << 32;  // of the feedback word
constexpr u64 kMovedBefore = u64{1} << 33;
constexpr u8 kMoving = 0x01;  // the same two, in the feedback flags
constexpr u8 kWasMoving = 0x02;
constexpr F32 kTurnDecay = 0.75f;
constexpr u32 kDisplacementOffset = 0xB0;

// The modes in which the requests are read.
bool ReadsRequests(i8 mode) { return mode == 0 || mode == 3 || mode == 4 || mode == 6; }

struct Decoded {
  F32 turn;
  F32 vertical;
};

// The requests of an entity in a mode that reads them: direction, turn, the mode of turning in
// place, the vertical push, the moving bit and the weapon.
Decoded DecodeHoverRequests(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  using entity_angles::kNoDirection;
  const u16 requests = entity->requests;
  entity->move_direction = entity_angles::RequestedDirection(requests);
  Decoded decoded{0.0f, 0.0f};
  if ((requests & (kTurnNegative | kTurnPositive)) != 0) {
    decoded.turn = (requests & kTurnNegative) != 0 ? F32(-1.0f) : F32(1.0f);
    if (entity->action_mode == kNormalMode && entity->move_direction == kNoDirection) {
      entity->action_mode = kTurningInPlace;
    }
    if (entity->action_mode == kTurningInPlace && entity->move_direction != kNoDirection) {
      entity->action_mode = kNormalMode;
    }
  } else if (entity->action_mode == kTurningInPlace) {
    entity->action_mode = kNormalMode;
  }
  decoded.vertical = (requests & kPushUp) != 0     ? F32(1.0f)
                     : (requests & kPushDown) != 0 ? F32(-1.0f)
                                                   : F32(0.0f);
  // A push toward +y alone does not count as moving.
  if (entity->move_direction != kNoDirection || decoded.vertical > 0.0f) {
    entity->more_flag_bits = entity->more_flag_bits | kMovesNow;
  }
  // The game passes the displacement's offset, not its address, as the target's motion, so the
  // lead is worked out from whatever lies at that low address.
  FireEntityWeapon(entity, object, entity->locked_target, Ptr<Vec4>(kDisplacementOffset),
                   requests & kFire);
  return decoded;
}

}  // namespace

void SetUpHoverEntity::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  InitMissionObject(entity, object);
  SetObjectState(entity, kStepHoverDecision);
  const i16 effect = object->spawn_parameters.Load()->attached_effect;
  if (effect > 0) SpawnObjectAttachedEffects(entity, object, effect);
  entity->finaliser = kEndObjectAttachedEffects;
}

i32 StepHoverDecision::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  KeepEntityTarget(entity, object);
  // With the attack allowed its routine runs twice in the frame.
  for (i32 pass = 0; pass < 2; ++pass) {
    const EntityRoutine attack = entity->attack_routine;
    if ((entity->flag_bits & kAttackFlag) != 0 && attack) attack(entity, object);
  }
  LockOnInWeaponEnvelope(entity, object, HoverEnvelopeUnit, Subtraction::kFpu);
  MoveHoverEntity(entity, object, object->spawn_parameters);
  UpdateHoverFeedback(entity, object);
  const u16 fresh = entity->requests & ~entity->previous_requests;
  if ((fresh & kNextWeapon) != 0 && entity->burst_countdown == 0) {
    const i8 weapon = entity->weapon;
    entity->weapon = static_cast<i8>(weapon < kLastWeapon ? weapon + 1 : 0);
  }
  LatchRequests(entity);
  return UpdateWeaponPartMotion(entity, object);
}

i32 MoveHoverEntity::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                          Ptr<SpawnParameters> spawn) {
  using namespace entity_angles;
  const i8 old_mode = entity->action_mode;
  const i8 old_direction = entity->move_direction;
  VectorCopy(&entity->previous_position, &object->position);
  const u64 feedback = entity->more_flag_bits;
  entity->more_flag_bits =
      (feedback & ~(kMovesNow | kMovedBefore)) | ((feedback & kMovesNow) != 0 ? kMovedBefore : 0);
  StepEntityAim(entity, object, HoverAimAcceleration, HoverAimRateLimit, HoverAimDecay);
  Decoded decoded{0.0f, 0.0f};
  if (ReadsRequests(entity->action_mode)) decoded = DecodeHoverRequests(entity, object);
  F32 heading = object->angles->y + entity->yaw_rate;
  heading = WrapDown(heading, HoverHeadingUpper, HoverHeadingUpperWrap);
  heading = WrapUp(heading, HoverHeadingLower, HoverHeadingLowerWrap);
  object->angles->y = heading;
  F32 yaw = heading + HoverYawOffset;
  if (yaw > HoverYawOffset) yaw = yaw - HoverYawWrap;
  entity->yaw = yaw;
  entity->yaw_rate = StepRate(entity->yaw_rate, decoded.turn, spawn->turn_acceleration,
                              spawn->turn_rate_limit, kTurnDecay);
  StartMotionOnChange(entity, object, old_mode, old_direction, decoded.turn);
  AccelerateEntity(entity, object, entity->move_direction, 1, spawn->drive_acceleration,
                   spawn->drive_speed_limit, spawn->drive_damping);
  const i32 flags = MoveObjectWithCollision(entity, object, &entity->velocity);
  StepVerticalSpeed(&entity->velocity->y, decoded.vertical, spawn->drive_damping,
                    spawn->climb_acceleration, spawn->climb_speed_limit);
  return flags;
}

// Only a change of mode or direction starts a motion; turning in place by the side of the turn.
void StartMotionOnChange::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, i32 old_mode,
                               i32 old_direction, F32 turn) {
  const i8 mode = entity->action_mode;
  const i8 direction = entity->move_direction;
  if (mode == old_mode && direction == old_direction) return;
  Ptr<MotionEntry> entry;
  if (mode == kNormalMode) {
    entry = &HoverMotions[direction];
  } else if (mode == kTurningInPlace) {
    if (turn > 0.0f) {
      entry = &TurnPositiveMotion;
    } else if (turn < 0.0f) {
      entry = &TurnNegativeMotion;
    } else {
      return;
    }
  } else {
    return;
  }
  const Fn<void(Ptr<ObjectRecord>, u32, u32, u32, i32, F32)> routine = entry->routine;
  if (!routine) return;
  routine(object, entry->words[0], entry->words[1], entry->words[2], mode, turn);
}

// The engine holds its sound while the craft moves, with the start sound on the first frame of
// a move; the effects at +0x68 and +0x6A follow the move, the other two are set.
void UpdateHoverFeedback::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  i32 moving = 0;
  if ((entity->feedback_flags & kMoving) == 0) {
    StopEntitySound(entity);
  } else {
    moving = 1;
    if (entity->held_sound >= kNoSoundSlot) {
      entity->held_sound = static_cast<u8>(
          PlaySoundSpec((&spawn->drive_sound).As<SoundSpec>(), &object->position, 1, 1.0f));
    }
    if ((entity->feedback_flags & kWasMoving) == 0) {
      PlaySoundSpec((&spawn->start_sound).As<SoundSpec>(), &object->position, 0, 1.0f);
    }
  }
  const i32 controls[4] = {moving, -moving, -1, 1};
  for (i32 n = 0; n < 4; ++n) {
    if (const Ptr<EffectRecord> effect = entity_angles::EffectOf(entity->effects[n])) {
      effect->type_word = controls[n];
    }
  }
}

}  // namespace lifted
