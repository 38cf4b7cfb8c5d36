// The gun pod: a hovering pod that keeps its target as the turret does, locks on within its
// weapon's envelope, bobs, drifts where it is asked, turns its gun body when it has stood still
// long enough, and fires from the muzzle on the side of its target.
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/angles.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/entities/targeting.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr EntityState kStepGunPodDecision{0x182260};
constexpr EntityRoutine kDefaultActionAttack{0x18D0D8};
constexpr EntityRoutine kDriveGunPod{0x182890};
constexpr i32 kHeldParts = 3;
constexpr i32 kBobbingPart = 1;
constexpr i32 kGunBody = 2;

constexpr u16 kNextWeapon = 0x1000;
constexpr u16 kPushUp = 0x4000;
constexpr u16 kPushDown = 0x2000;
constexpr u16 kFire = 0x8000;
constexpr i8 kLastWeapon = 3;

constexpr u8 kIdleFrames = 80;  // standing still this long sets the gun body turning
constexpr u8 kBobPeriod = 150;
constexpr F32 kBobDepth = 2.0f;

// The muzzle offsets from the first muzzle slot for the bearings beyond each bound in turn, and
// for a bearing at or below the last.
constexpr i32 kMuzzleOffsets[5] = {2, 3, 0, 1, 2};

// The idle count, in the entity's first kind byte, halves on a move and otherwise counts up to
// its end, where the gun body is driven to turn.
F32 IdleTurn(Ptr<EntityRecord> entity, i8 direction) {
  const u8 idle = entity->kind_bytes[0];
  if (direction != entity_angles::kNoDirection) {
    entity->kind_bytes[0] = static_cast<u8>(idle >> 1);
    return 0.0f;
  }
  if (idle < kIdleFrames) {
    entity->kind_bytes[0] = static_cast<u8>(idle + 1);
    return 0.0f;
  }
  return 1.0f;
}

// The first muzzle slot, moved by the sector of the locked target's bearing from the gun body.
i32 ChooseMuzzle(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, i32 muzzle) {
  using namespace entity_angles;
  const F32 dx = entity->last_target_centre->x - object->position->x;
  const F32 dz = entity->last_target_centre->z - object->position->z;
  const F32 heading = FloatArcTangent2(dx, dz);
  F32 bearing = heading - (entity->yaw + object->parts.Load()[kGunBody]->angles->y);
  bearing = WrapDown(bearing, GunPodBearingUpper, GunPodBearingUpperWrap);
  bearing = WrapUp(bearing, GunPodBearingLower, GunPodBearingLowerWrap);
  i32 sector = 0;
  while (sector < 4 && !(bearing > GunPodMuzzleBearings[sector])) ++sector;
  return muzzle + kMuzzleOffsets[sector];
}

// The bob: a phase of 151 frames, 0 to 150, down the sine table's whole turn.
void Bob(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const u8 phase = entity->kind_bytes[1];
  entity->kind_bytes[1] = static_cast<u8>(phase < kBobPeriod ? phase + 1 : 0);
  const i32 step = (entity->kind_bytes[1] * entity_angles::kSineSteps) / kBobPeriod;
  object->parts.Load()[kBobbingPart]->translation->y = SineTable[step] - kBobDepth;
}

}  // namespace

void SetUpGunPod::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  entity->attack_routine = kDefaultActionAttack;
  HoldGunPodPartPoses(entity, object);
  entity->drive_routine = kDriveGunPod;
  SetObjectState(entity, kStepGunPodDecision);
}

void HoldGunPodPartPoses::Body(Ptr<EntityRecord>, Ptr<ObjectRecord> object) {
  for (i32 part = 0; part < kHeldParts; ++part) {
    object->parts.Load()[part]->animation_locked = 1;
  }
}

// The target as the turret keeps it, the attack (given its own address), the lock-on, the
// drive, and a new weapon on a new request while no burst runs.
u32 StepGunPodDecision::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  KeepEntityTarget(entity, object);
  const EntityRoutine attack = entity->attack_routine;
  if (attack && (entity->flag_bits & kAttackFlag) != 0) {
    const Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>, EntityRoutine)> own(attack.pc);
    own(entity, object, attack);
  }
  LockOnInWeaponEnvelope(entity, object, GunPodEnvelopeUnit, Subtraction::kVu0);
  RunDriveRoutine(entity, object);
  const u16 fresh = entity->requests & ~entity->previous_requests;
  if ((fresh & kNextWeapon) != 0 && entity->burst_countdown == 0) {
    const i8 weapon = entity->weapon;
    entity->weapon = static_cast<i8>(weapon < kLastWeapon ? weapon + 1 : 0);
  }
  return LatchRequests(entity);
}

// The gun body turns by the rate of the call before; the aim yaw follows the object's heading.
void TurnGunPodBody::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, F32 damping,
                          F32 turn) {
  using namespace entity_angles;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  F32 angle = object->parts.Load()[kGunBody]->angles->y + entity->yaw_rate;
  angle = WrapDown(angle, GunPodBodyUpper, GunPodBodyUpperWrap);
  angle = WrapUp(angle, GunPodBodyLower, GunPodBodyLowerWrap);
  object->parts.Load()[kGunBody]->angles->y = angle;
  F32 yaw = object->angles->y + GunPodYawOffset;
  if (yaw > GunPodYawOffset) yaw = yaw - GunPodYawWrap;
  entity->yaw = yaw;
  entity->yaw_rate =
      StepRate(entity->yaw_rate, turn, spawn->turn_acceleration, spawn->turn_rate_limit, damping);
}

// The gun body tumbles about two axes at a rate that the spawn parameters drive and that decays;
// the pod only falls.
void StepGunPodSpinOut::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if (entity->state_timer == 0) {
    entity->pitch_rate = 0.0f;
  } else {
    entity->pitch_rate = entity->pitch_rate * GunPodTumbleDecay;
    // The spin-out keeps its tumble drive where other kinds keep their facing armour's angle.
    const F32 rate = entity->pitch_rate + spawn->facing_armour_angle * GunPodTumbleDriveScale;
    entity->pitch_rate = rate;
    const Ptr<ModelPart> body = object->parts.Load() + kGunBody;
    body->angles->x = body->angles->x + rate;
    body->angles->y = body->angles->y + rate;
  }
  TurnGunPodBody(entity, object, GunPodSpinOutDamping, 0.0f);
  entity->velocity->y = entity->vertical_pull + entity->velocity->y * GunPodSpinOutFallDecay;
}

void DriveGunPod::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  VectorCopy(&entity->previous_position, &object->position);
  StepEntityAim(entity, object, GunPodAimAcceleration, GunPodAimRateLimit, GunPodAimDecay);
  const u16 requests = entity->requests;
  const i8 direction = entity_angles::RequestedDirection(requests);
  TurnGunPodBody(entity, object, GunPodDriveDamping, IdleTurn(entity, direction));
  const Ptr<WeaponEntry> weapon = &spawn->weapons[entity->weapon];
  i32 muzzle = weapon->muzzle & 0x0F;
  if ((requests & kFire) != 0 && entity->weapon_cooldown == 0 && entity->locked_target) {
    muzzle = ChooseMuzzle(entity, object, muzzle);
  }
  // Every frame, so that a running burst and the cooldown go on.
  StepWeaponBurst(entity, object, entity->locked_target, &entity->target_displacement, weapon->kind,
                  entity->index, muzzle, 1, weapon->weapon, weapon->cooldown,
                  7 - (weapon->aim >> 5), &weapon->data[0], requests & kFire);
  Bob(entity, object);
  AccelerateEntity(entity, object, direction, 1, spawn->drive_acceleration,
                   spawn->drive_speed_limit, spawn->drive_damping);
  MoveObjectWithCollision(entity, object, &entity->velocity);
  const u16 vertical_requests = entity->requests;
  const F32 push = (vertical_requests & kPushUp) != 0     ? F32(1.0f)
                   : (vertical_requests & kPushDown) != 0 ? F32(-1.0f)
                                                          : F32(0.0f);
  entity_angles::StepVerticalSpeed(&entity->velocity->y, push, spawn->drive_damping,
                                   spawn->climb_acceleration, spawn->climb_speed_limit);
  entity->move_direction = direction;
}

}  // namespace lifted
