// The hunter's set-up, the finaliser that ends the two effects it carries, and the two-stage
// hunter's set-up and stop.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/angles.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/entities/targeting.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr EntityState kStepHunterDecision{0x184090};
constexpr Fn<void(Ptr<EntityRecord>)> kEndEntityEffectPair{0x184018};

using entity_angles::EffectOf;

constexpr i32 kFirstEffectRow = 16;
constexpr i32 kSecondEffectRow = 17;
constexpr u16 kSideBits = 0x7;
constexpr u16 kLockOptions = 0x0C;  // of the spawn options: what the lock-on may take
constexpr u32 kLockOptionsShift = 10;
constexpr u32 kLockExclusions = 0x3000;

// The first step of the state spawns the two attached effects that the spawn parameters name.
void SpawnAttachedEffectPair(Ptr<EntityRecord> entity, Ptr<SpawnParameters> spawn) {
  if (entity->state_timer != 0) return;
  if (spawn->attached_effect >= 1) {
    entity->effects[0] =
        static_cast<i16>(SpawnEntityEffectId(entity, spawn->attached_effect, kFirstEffectRow));
  }
  if (spawn->second_effect >= 1) {
    entity->effects[1] =
        static_cast<i16>(SpawnEntityEffectId(entity, spawn->second_effect, kSecondEffectRow));
  }
}

void RunAttackRoutine(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const EntityRoutine attack = entity->attack_routine;
  if ((entity->flag_bits & kAttackFlag) != 0 && attack) attack(entity, object);
}

}  // namespace

// Without an assigned target the hunter takes the first player's machine, and faces away from
// its target by the set-up's turn.
void SetUpHunterEntity::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  using namespace vu0;
  SetObjectState(entity, kStepHunterDecision);
  InitMissionObject(entity, object);
  Ptr<ObjectRecord> target = entity->assigned_target;
  if (!target) {
    target = PlayerRecords[0]->object;
    entity->assigned_target = target;
  }
  Local<Vec4> direction, rotation;
  GetObjectCenter(direction, target);
  Load(vf16, direction);
  Load(vf17, object->position);
  vf16.xyz = vf16 - vf17;
  Store(direction, vf16);
  VectorToRotation(rotation, direction);
  const F32 yaw = rotation->y;
  object->angles->y = yaw > 0.0f ? yaw - HunterYawDown : yaw + HunterYawUp;
  entity->finaliser = kEndEntityEffectPair;
  AttachEntityFlight(entity, object);
}

// The lock-on: the best object in the current weapon's envelope, the chosen target looked at
// first, and the movement of a target that stays locked over the last frame.
void LockOnInWeaponEnvelope(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, F32 unit,
                            Subtraction movement) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  const Ptr<WeaponEnvelope> envelope = &spawn->weapon_envelopes[entity->weapon];
  const F32 range = ToFloat(envelope->range);
  const F32 pitch_limit = unit * ToFloat(envelope->pitch_limit);
  const F32 yaw_limit = unit * ToFloat(envelope->yaw_limit);
  Local<Vec4> centre;
  Local<F32[4]> facing;
  GetObjectCenter(centre, object);
  facing[0] = entity->aim_pitch;
  facing[1] = entity->yaw;
  facing[2] = 0.0f;
  facing[3] = 1.0f;
  const u32 exclusions =
      ((object->unk8E & kSideBits) | ((spawn->options & kLockOptions) << kLockOptionsShift)) ^
      kLockExclusions;
  const Ptr<ObjectRecord> found =
      FindBestObjectByScore(centre, &facing[0], object, exclusions, entity->locked_target,
                            entity->chosen_target, 0, range, pitch_limit, yaw_limit);
  TrackLockedTarget(entity, found, movement);
}

// The hunter's decision: its effects and held sound, its target kept as the turret keeps its own,
// its attack, its lock-on and its motion.
u32 StepHunterDecision::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  SpawnAttachedEffectPair(entity, spawn);
  // A start the sound code refuses leaves no slot, so it is tried again on the next frame.
  if (entity->held_sound >= kNoSoundSlot && spawn->drive_sound != 0 &&
      spawn->drive_sound_volume != 0) {
    entity->held_sound = static_cast<u8>(PlaySoundEffectAtHeld(
        spawn->drive_sound, spawn->drive_sound_volume | (spawn->drive_sound_priority << 16),
        &object->position, spawn->drive_sound_range));
  }
  KeepEntityTarget(entity, object);
  RunAttackRoutine(entity, object);
  LockOnInWeaponEnvelope(entity, object, HunterEnvelopeUnit, Subtraction::kVu0);
  RunDriveRoutine(entity, object);
  return LatchRequests(entity);
}

// Only the first two attached effects; the other two are left alone.
void EndEntityEffectPair::Body(Ptr<EntityRecord> entity) {
  InitEffectStateOnce(EffectOf(entity->effects[0]));
  const i16 second = entity->effects[1];
  entity->effects[0] = 0;
  InitEffectStateOnce(EffectOf(second));
  entity->effects[1] = 0;
}

namespace {

constexpr EntityState kStepTwoStageHunterDecision{0x183930};
constexpr EntityRoutine kDriveMissionEntity{0x18A8C0};
constexpr EntityRoutine kDefaultActionAttack{0x18D0D8};
constexpr u8 kSecondStage = 2;
constexpr F32 kSecondStageShare = 0.5f;
constexpr i32 kSecondStageEffect = 50;
constexpr EntityRoutine kChooseTwoStageHunterAction{0x184768};
constexpr i32 kOpeningAnimation = 18;
constexpr i32 kDeathAnimation = 28;
constexpr i32 kDeathBlend = 30;
constexpr i32 kStoppedMarkPart = 11;

}  // namespace

// The first stage: its own motion and attack, and its own action choice.
void SetUpTwoStageHunter::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  PlayAnimation(object, kOpeningAnimation, 0, 0);
  AttachEntityFlight(entity, object);
  entity->attack_routine = kChooseTwoStageHunterAction;
  SetObjectState(entity, kStepTwoStageHunterDecision);
  entity->finaliser = kEndEntityEffectPair;
}

// The first stage flies with the flight's motion; below half its hit points it lands for good
// and fights with the walking kinds' drive and attack, with weapon 1 for weapon 0.
i32 StepTwoStageHunterDecision::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  SpawnAttachedEffectPair(entity, object->spawn_parameters);
  KeepEntityTarget(entity, object);
  RunAttackRoutine(entity, object);
  LockOnInWeaponEnvelope(entity, object, TwoStageEnvelopeUnit, Subtraction::kFpu);
  if (entity->kind_bytes[0] == kSecondStage && entity->weapon == 0) entity->weapon = 1;
  RunDriveRoutine(entity, object);
  if (entity->kind_bytes[0] != kSecondStage) {
    const Ptr<SpawnParameters> spawn = object->spawn_parameters;
    // A most of 0 gives the largest float, so such an entity never lands.
    const F32 share = ToFloat(entity->hit_points) / ToFloat(spawn->most_hit_points);
    if (share < kSecondStageShare) {
      entity->kind_bytes[0] = kSecondStage;
      DetachEntityFlight(entity, object);
      object->parts.Load()[kStoppedMarkPart]->left_out = 1;
      entity->drive_routine = kDriveMissionEntity;
      entity->attack_routine = kDefaultActionAttack;
      entity->flag_bits = (entity->flag_bits & ~kFlagBit54) | kFlagBit58;
      SpawnObjectEffectPair(object, kSecondStageEffect, kSecondStageEffect, 0.0f);
    }
  }
  LatchRequests(entity);
  return UpdateWeaponPartMotion(entity, object);
}

// Only on the first step of the state; then it dies by one of two drawn animations.
i32 StopTwoStageHunter::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const i16 timer = entity->state_timer;
  if (timer != 0) return timer;
  DetachEntityFlight(entity, object);
  object->parts.Load()[kStoppedMarkPart]->left_out = 1;
  entity->flag_bits = (entity->flag_bits & ~kFlagBit54) | kFlagBit58;
  const i32 draw = RandomNext();
  return PlayAnimation(object, kDeathAnimation + (Rem(draw, 32768) >> 14), kDeathBlend, 0);
}

}  // namespace lifted
