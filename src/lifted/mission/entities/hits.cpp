// Hits on the mission's entities: armour against the damage's class and, for armoured objects,
// against hits from the front; the book of the largest hit; stuns, flinches and destruction.
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"

namespace lifted {

namespace {

constexpr i32 kStunFrames = 315;
constexpr u8 kFlinchValue = 100;
constexpr u16 kFinishedAnEntity = 0x10;  // in the status of the machine whose hit it was
constexpr i32 kMachineAttacker = 2;
constexpr u8 kFacingArmourMode = 1;
// A final hit of this many 64ths of the most hit points, or more, destroys in mode 1.
constexpr i32 kOverkill = 97;
constexpr i32 kOverkillMode = 1;

// Each level of armour takes off an eighth; negative levels add. Levels hold at -8 and 7, and one
// point of damage always goes through.
i32 ArmourRule(i32 armour, i32 damage) {
  const i32 level = armour < -7 ? -8 : armour > 7 ? 7 : armour;
  return ((damage * (8 - level)) >> 3) + 1;
}

}  // namespace

// Damage of no class is not reduced.
i32 ClassArmourDamage::Body(i32 class2_armour, i32 class1_armour, Ptr<DamageRecord> damage) {
  const u16 kind = damage->flags & DamageRecord::kClassMask;
  const i32 amount = damage->amount;
  if (kind == DamageRecord::kClass2) return amount == 0 ? 0 : ArmourRule(class2_armour, amount);
  if (kind == DamageRecord::kClass1) return amount == 0 ? 0 : ArmourRule(class1_armour, amount);
  return amount;
}

// Only a hit inside the cone about the object's facing is reduced. The yaw difference is not
// brought back into one turn.
i32 FacingArmourDamage::Body(i32 damage, i32 armour, Ptr<ObjectRecord> object, Ptr<Vec4> hit,
                             F32 half_angle) {
  if (damage <= 0) return 0;
  Local<Vec4> centre;
  GetObjectCenter(centre, object);
  Local<Vec4> from_centre;
  from_centre->x = hit->x - centre->x;
  from_centre->y = hit->y - centre->y;
  from_centre->z = hit->z - centre->z;
  Local<F32[2]> angles;
  DirectionToPitchYaw(&angles[0], from_centre);
  const F32 pitch = angles[0];
  const F32 yaw = angles[1];
  F32 facing = object->angles->y + FacingOffset;
  if (facing > FacingOffset) facing -= FacingWrap;
  const F32 off_facing = yaw - facing;
  if (pitch < 0.0f ? -pitch > half_angle : pitch > half_angle) return damage;
  if (off_facing < 0.0f ? -off_facing > half_angle : off_facing > half_angle) return damage;
  return ArmourRule(armour, damage);
}

void ApplyObjectHit::Body(Ptr<EntityRecord> entity, Ptr<DamageRecord> damage, Ptr<Vec4>,
                          Ptr<Vec4> hit, i32 attacker_kind, i32 attacker) {
  const Ptr<ObjectRecord> object = entity->object;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  i32 mode = spawn->destruction_mode;
  if ((entity->control_flags & EntityRecord::kHitProof) != 0) return;
  if ((entity->feedback_flags & kHitLock) != 0) return;
  if (!damage) {
    // A hit without a record destroys outright.
    entity->hit_points = 0;
  } else {
    i32 amount = ClassArmourDamage(spawn->class2_armour, spawn->class1_armour, damage);
    if (entity->armour_mode == kFacingArmourMode) {
      amount = FacingArmourDamage(amount, spawn->facing_armour, object, hit,
                                  spawn->facing_armour_angle * FacingConeFactor);
    }
    const i32 hit_points = entity->hit_points;
    if (amount < hit_points) {
      entity->hit_points = static_cast<u16>(hit_points - amount);
    } else {
      entity->hit_points = 0;
      const i32 most = spawn->most_hit_points;
      if (most <= 0) {
        mode = kOverkillMode;
      } else if (Div(amount * 64, most) >= kOverkill) {
        mode = kOverkillMode;
      }
    }
    if (attacker_kind == kMachineAttacker && entity->hit_points == 0) {
      PlayerRecords[attacker]->status = PlayerRecords[attacker]->status | kFinishedAnEntity;
    }
    if (amount > entity->largest_damage) {
      entity->largest_damage = static_cast<i16>(amount);
      entity->largest_damage_source = static_cast<u16>(attacker_kind << 14 | (attacker & 0x3FFF));
    }
    const u16 flags = damage->flags;
    if ((flags & DamageRecord::kStuns) != 0 &&
        (entity->control_flags & EntityRecord::kStunProof) == 0) {
      entity->stun_timer = kStunFrames;
    }
    if ((flags & DamageRecord::kFlinches) != 0 &&
        (entity->control_flags & EntityRecord::kFlinchProof) == 0 && entity->hit_points != 0) {
      entity->flinch = kFlinchValue;
    }
  }
  if (entity->hit_points == 0 && (entity->life_flags & EntityRecord::kDying) == 0) {
    DestroyMissionEntity(entity, mode);
  }
}

}  // namespace lifted
