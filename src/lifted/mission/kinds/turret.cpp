// The mounted turret: one part turns in yaw and pitch toward what it fires at, it swings back to
// rest while its target is near, and it goes when the object it is linked to goes.
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/records/machine.h"
#include "lifted/records/model.h"

namespace lifted {

namespace {

using MessageRoutine = Fn<i32(Ptr<ObjectRecord>, i32, Ptr<void>)>;

constexpr u16 kTurnToLarger = 0x0020;
constexpr u16 kTurnToSmaller = 0x0080;
constexpr u16 kRaisePitch = 0x0100;
constexpr u16 kLowerPitch = 0x0200;
constexpr u16 kFire = 0x8000;

constexpr i32 kYawFramePart = 2;  // whose matrix gives the turret's heading
constexpr i32 kTurningPart = 3;   // whose angles are its pitch and yaw

constexpr i8 kEntityObject = 3;
constexpr i32 kDestroyedMessage = 3;
constexpr i32 kDamagedMessage = 4;
constexpr i32 kNotForMe = 3;
constexpr i32 kLeftAlone = 4;
constexpr u16 kTurretLinkClass = 3;
constexpr u32 kLinkClassShift = 10;

// The pitch is pushed back toward rest only while 14 more frames at its rate would not carry it
// across.
constexpr F32 kPitchLookAhead = -14.0f;

void SteerBackToRest(Ptr<EntityRecord> entity) {
  F32 offset = entity->yaw - entity->rest_yaw;
  offset = WrapDown(offset, TurretRestUpper, TurretRestUpperWrap);
  offset = WrapUp(offset, TurretRestLower, TurretRestLowerWrap);
  const F32 ahead = entity->pitch_rate * kPitchLookAhead;
  const F32 pitch = entity->aim_pitch;
  if (pitch > TurretPitchRestUpper && pitch > ahead) {
    entity->requests = entity->requests | kLowerPitch;
  } else if (pitch < TurretPitchRestLower && ahead > pitch) {
    entity->requests = entity->requests | kRaisePitch;
  }
  if (offset > 0.0f) {
    entity->requests = entity->requests | kTurnToSmaller;
  } else if (offset < 0.0f) {
    entity->requests = entity->requests | kTurnToLarger;
  }
}

}  // namespace

// Aims at the first player's machine from the start and keeps the yaw it was placed with as its
// rest; its parts no longer play their animation.
i32 InitMountedTurret::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  entity->chosen_target = PlayerRecords[0]->object;
  entity->rest_yaw = entity->yaw;
  entity->animation_routine = nullptr;
  object->event_routine = MessageRoutine(MountedTurretMessage.pc);
  InitMissionObject(entity, object);
  entity->drive_routine = EntityRoutine(AimMountedTurret.pc);
  return SetObjectState(entity, EntityState(StepMountedTurret.pc));
}

u32 StepMountedTurret::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  if (object->spawn_parameters.Load()->band_distance > entity->target_distance) {
    SteerBackToRest(entity);
  } else if (entity->attack_routine && (entity->flag_bits & kAttackFlag) != 0) {
    entity->attack_routine(entity, object);
  }
  if (entity->drive_routine) entity->drive_routine(entity, object);
  const u16 requests = entity->requests;
  entity->requests = 0;
  entity->previous_requests = requests;
  return requests;
}

i32 AimMountedTurret::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const u16 requests = entity->requests;
  const F32 input = (requests & kTurnToSmaller) != 0  ? F32(-1.0f)
                    : (requests & kTurnToLarger) != 0 ? F32(1.0f)
                                                      : F32(0.0f);
  const Ptr<ModelPart> parts = object->parts;
  StepEntityYaw(entity, parts[kYawFramePart]->node_matrix, &parts[kTurningPart]->angles->y,
                object->spawn_parameters, input, MountedTurretDamping, MountedTurretLowestYaw,
                0.0f);
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  StepEntityAim(entity, object, spawn->turn_acceleration, spawn->turn_rate_limit,
                MountedTurretDamping);
  parts[kTurningPart]->angles->x = -entity->aim_pitch;
  return FireEntityWeapon(entity, object, entity->locked_target, nullptr, entity->requests & kFire);
}

// The messages of the object it is linked to: its destruction ends the turret, its damage is
// noted.
i32 MountedTurretMessage::Body(Ptr<ObjectRecord> object, i32 message, Ptr<ObjectRecord> first,
                               Ptr<DamageRecord> second) {
  if (object->kind != kEntityObject) return kNotForMe;
  const Ptr<EntityRecord> entity = object->entity;
  const u8 ended = entity->life_flags & kDyingOrDead;
  if (ended != 0) return ended;
  if ((object->flags & kObjectFinished) != 0) return kLeftAlone;
  if (message == kDestroyedMessage) return DestroyMountedTurret(entity, first);
  if (message == kDamagedMessage) return NotePartHit(entity, first, second);
  return kLeftAlone;
}

i32 DestroyMountedTurret::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> destroyed) {
  const u16 link_class = destroyed->info.Load()->mount_link >> kLinkClassShift;
  if (link_class == 0) return 0;
  if (link_class != kTurretLinkClass) return kNotForMe;
  return EndEntityWithoutEffects(entity);
}

}  // namespace lifted
