// The turret: it never moves, but turns its aim parts toward a target it chooses, leads it and
// fires one weapon or two in turn.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/entities/targeting.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/common_data.h"

namespace lifted {

namespace {

constexpr EntityState kStepTurretDecision{0x181B08};
constexpr EntityRoutine kTrackTurretTarget{0x181F00};
constexpr u8 kHasSecondWeapon = 16;  // a muzzle count in the high nibble of slot 1

constexpr u16 kSideBits = 0x7;
constexpr u32 kReferenceKindShift = 14;
constexpr u32 kReferenceIndex = 0x3FFF;

constexpr u16 kTurnPositive = 0x20;
constexpr u16 kTurnNegative = 0x80;
constexpr u16 kPitchUp = 0x100;
constexpr u16 kPitchDown = 0x200;
constexpr u16 kFireRequest = 0x8000;
constexpr u8 kMostLockedFrames = 255;
constexpr u32 kWeaponSlots = 5;
constexpr i32 kMostPredictions = 7;

constexpr F32 kYawDecay = 0.75f;
constexpr u8 kFirstLayout = 1;

// 180, 220, 260 or 300 frames.
void DrawHold(Ptr<EntityRecord> entity) {
  const i32 draw = RandomNext();
  entity->target_hold_countdown = static_cast<u16>(180 + 40 * (Rem(draw, 65536) >> 14));
}

void Request(Ptr<EntityRecord> entity, u16 bit) { entity->requests = entity->requests | bit; }

}  // namespace

void SetUpTurretEntity::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  entity->animation_routine = nullptr;
  entity->attack_routine = kTrackTurretTarget;
  entity->kind_bytes[0] = spawn->weapons[1]->muzzle >= kHasSecondWeapon ? 1 : 0;
  SetObjectState(entity, kStepTurretDecision);
}

// The target: held for a drawn time, the assigned one taken by its chance, else the best of a
// search, else the assigned one anyway. A hit by another side turns the entity on its attacker.
void KeepEntityTarget(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const u16 hold = entity->target_hold_countdown;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if (hold != 0) {
    const Ptr<ObjectRecord> target = entity->chosen_target;
    entity->target_hold_countdown = static_cast<u16>(hold - 1);
    if (target && DispatchObjectKind(target) != 0) entity->target_hold_countdown = 0;
  } else {
    bool chosen = false;
    const Ptr<ObjectRecord> assigned = entity->assigned_target;
    if (assigned && DispatchObjectKind(assigned) == 0) {
      const i32 draw = RandomNext();
      if (Rem(draw, 100) < entity->assigned_target_percent) {
        entity->chosen_target = assigned;
        DrawHold(entity);
        chosen = true;
      }
    }
    if (!chosen) {
      Local<Vec4> centre;
      Local<F32[4]> facing;
      GetObjectCenter(centre, object);
      facing[0] = entity->aim_pitch;
      facing[1] = entity->yaw;
      facing[2] = 0.0f;
      facing[3] = 1.0f;
      Ptr<ObjectRecord> best = FindBestObjectByScore(
          centre, &facing[0], object, object->unk8E & kSideBits, entity->chosen_target, nullptr,
          (spawn->options & SpawnParameters::kSearchNeedsSight) >> 15, spawn->search_range,
          spawn->search_pitch_limit, spawn->search_yaw_limit);
      if (!best) best = entity->assigned_target;
      if (!best) {
        entity->chosen_target = nullptr;
      } else {
        DrawHold(entity);
        entity->chosen_target = best;
      }
    }
  }
  const u64 flags = entity->flag_bits;
  if ((flags & kTargetChosen) == 0 && entity->chosen_target) {
    entity->flag_bits = flags | kTargetChosen;
  }
  if (entity->largest_damage >= 1) {
    const u32 source = entity->largest_damage_source;
    const Ptr<ObjectRecord> attacker =
        ResolveTargetRef(static_cast<i32>(source >> kReferenceKindShift),
                         static_cast<i32>(source & kReferenceIndex));
    if (attacker && ((attacker->unk8E & kSideBits) & object->unk8E) == 0) {
      entity->chosen_target = attacker;
      DrawHold(entity);
      const u64 now = entity->flag_bits;
      if ((now & kTurnedOnAttacker) == 0) entity->flag_bits = now | kTurnedOnAttacker;
    }
  }
}

// The lock stays on a target that is found again, and its movement over the frame is kept; a new
// one is locked with its centre, and without one the lock is lost.
void TrackLockedTarget(Ptr<EntityRecord> entity, Ptr<ObjectRecord> found, Subtraction movement) {
  const Ptr<ObjectRecord> old = entity->locked_target;
  if (found && found == old) {
    Local<Vec4> centre;
    GetObjectCenter(centre, found);
    if (movement == Subtraction::kVu0) {
      using namespace vu0;
      Load(vf16, centre);
      Load(vf17, entity->last_target_centre);
      vf16.xyz = vf16 - vf17;
      Store(entity->target_displacement, vf16);
    } else {
      entity->target_displacement->x = centre->x - entity->last_target_centre->x;
      entity->target_displacement->y = centre->y - entity->last_target_centre->y;
      entity->target_displacement->z = centre->z - entity->last_target_centre->z;
      entity->target_displacement->w = centre->w;
    }
    MoveQuad(entity->last_target_centre, centre);
    if (entity->locked_frames < kMostLockedFrames) {
      entity->locked_frames = static_cast<u8>(entity->locked_frames + 1);
    }
  } else if (found) {
    GetObjectCenter(entity->last_target_centre, found);
    entity->previous_locked_target = old;
    entity->locked_target = found;
    entity->locked_frames = 0;
  } else {
    entity->previous_locked_target = old;
    entity->locked_target = nullptr;
    entity->locked_frames = 0;
  }
}

// The turret and the burst shooter keep their targets alike.
i32 StepTurretDecision::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  KeepEntityTarget(entity, object);
  const EntityRoutine attack = entity->attack_routine;
  if (attack && (entity->flag_bits & kAttackFlag) != 0) {
    const Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>, EntityRoutine)> own(attack.pc);
    own(entity, object, attack);
  }
  StepTurretAimAndFire(entity, object);
  const u16 requests = entity->requests;
  entity->previous_requests = requests;
  entity->requests = 0;
  return requests;
}

// The aim goes where the locked target will be; the window and chance are those of slot 0
// whatever the slot, the line-of-sight rule that of the current slot.
void TrackTurretTarget::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const u32 slot = static_cast<u8>(entity->weapon.Load());
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if (slot >= kWeaponSlots) return;
  TrackLockedTarget(entity, entity->chosen_target, Subtraction::kVu0);
  const Ptr<ObjectRecord> target = entity->locked_target;
  if (!target) return;
  const Ptr<WeaponEntry> weapon = &spawn->weapons[slot];
  const u8 aim = weapon->aim;
  const F32 speed = DefinitionRecords.Load().As<EffectDefinition>()[weapon->weapon]->shot_speed;
  Local<Vec4> target_centre, own_centre, point, direction;
  Local<F32[2]> wanted;
  GetObjectCenter(target_centre, target);
  GetObjectCenter(own_centre, object);
  PredictIntercept(point, nullptr, target_centre, entity->target_displacement, own_centre,
                   kMostPredictions - (aim >> 5), speed);
  direction->x = point->x - own_centre->x;
  direction->y = point->y - own_centre->y;
  direction->z = point->z - own_centre->z;
  direction->w = point->w;
  DirectionToPitchYaw(&wanted[0], direction);
  const F32 pitch_error = WrapAngleDifference(wanted[0], entity->aim_pitch);
  wanted[0] = pitch_error;
  // A record with a matrix at +0x40, like a part: its third row is its forward direction.
  const Ptr<ModelPart> reference = entity->heading_source.Load().As<ModelPart>();
  F32 facing;
  if (reference) {
    const Ptr<Vec4> ahead = reference->node_matrix->rows[2];
    facing = FloatArcTangent2(ahead->x, ahead->z) + entity->yaw;
  } else {
    facing = entity->yaw;
  }
  const F32 yaw_error = WrapAngleDifference(wanted[1], facing);
  wanted[1] = yaw_error;
  RequestTurretTurn(entity, pitch_error, yaw_error);
  if (CheckFireEnvelope(entity, object, 0, pitch_error, yaw_error) == 0) return;
  const i8 current = entity->weapon;
  if ((spawn->entries[current]->fire_flags & SpawnEntry::kFiresBlind) != 0) {
    Request(entity, kFireRequest);
    return;
  }
  const i32 blocked = CheckLineOfSight(object, entity->locked_target, spawn->sight_scatter);
  const u8 count = entity->blocked_shots;
  const u8 most = spawn->most_blocked_shots;
  if (blocked != 0) {
    if (count < most) {
      entity->blocked_shots = static_cast<u8>(count + 1);
      Request(entity, kFireRequest);
    }
  } else if (count == 0) {
    Request(entity, kFireRequest);
  } else {
    entity->blocked_shots = static_cast<u8>(count - 1);
  }
}

// The error less what the turn already carries; inside the dead zones no bit of that axis.
i32 RequestTurretTurn::Body(Ptr<EntityRecord> entity, F32 pitch_error, F32 yaw_error) {
  const F32 yaw = yaw_error - entity->yaw_rate;
  if (yaw > TurretYawUpper) {
    Request(entity, kTurnPositive);
  } else if (TurretYawLower > yaw) {
    Request(entity, kTurnNegative);
  }
  const F32 pitch = pitch_error - entity->pitch_rate;
  if (pitch > TurretPitchUpper) {
    Request(entity, kPitchUp);
  } else if (TurretPitchLower > pitch) {
    Request(entity, kPitchDown);
  }
  return entity->requests;
}

// A shot of a turret that alternates its weapons hands over to the other of slots 0 and 1.
i32 StepTurretAimAndFire::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const u8 low = static_cast<u8>(entity->requests.Load());
  const F32 turn = (low & kTurnNegative) != 0   ? F32(-1.0f)
                   : (low & kTurnPositive) != 0 ? F32(1.0f)
                                                : F32(0.0f);
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  const u8 layout = spawn->weapons[0]->motion;
  const F32 limit = spawn->yaw_limit;
  const Ptr<ModelPart> parts = object->parts;
  const bool first = layout == kFirstLayout;
  const Ptr<ModelPart> reference = parts + (first ? 1 : 2);
  const Ptr<ModelPart> turning = parts + (first ? 2 : 3);
  StepEntityYaw(entity, reference->node_matrix, &turning->angles->y, spawn, turn, kYawDecay, -limit,
                limit);
  StepEntityAim(entity, object, TurretPitchAcceleration, TurretPitchRateLimit, TurretPitchDecay);
  const Ptr<ModelPart> barrel = object->parts.Load() + 3;
  barrel->angles->x = spawn->facing_armour_angle * TurretBarrelScale - entity->aim_pitch;
  const i32 ended = FireEntityWeapon(entity, object, entity->locked_target, nullptr,
                                     entity->requests & kFireRequest);
  if (ended != 0 && entity->kind_bytes[0] != 0) {
    const i8 slot = static_cast<i8>(entity->weapon ^ 1);
    entity->weapon = slot;
    return slot;
  }
  return 0;
}

}  // namespace lifted
