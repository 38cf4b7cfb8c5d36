// Whether an entity fires: its weapon slot's window and chance, its line of sight with a
// counter of blocked shots, the one cooldown of the kind-1 weapons; and the entry that steps the
// current slot's burst from the right group of muzzles.
#include <algorithm>
#include <iterator>

#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"

namespace lifted {

namespace {

// What the decisions read of the situation that the attack step filled.
struct SightFields : Record {
  FIELD(0x04, second_distance, F32);
  FIELD(0x20, target, Ptr<ObjectRecord>);
  FIELD(0x24, distance, F32);
  FIELD(0x2C, first_offset, F32);
  FIELD(0x30, second_offset, F32);
  FIELD(0x3C, sight_permitted, u32);
};

constexpr u16 kFireRequest = 0x8000;
constexpr u16 kSpecialRequest = 0x2000;
constexpr u16 kSpecialCloseRequest = 0x4000;
constexpr u8 kMayFire = 0x01;
constexpr u8 kSecondMuzzles = 0x02;
constexpr u32 kWeaponSlots = 5;
constexpr i32 kSpecialSlot = 4;
constexpr u8 kSharedCooldownKind = 1;
constexpr u8 kGroupedKindA = 6;
constexpr u8 kGroupedKindB = 9;
constexpr u8 kSideChosenAim = 1;
constexpr i32 kMostPredictions = 7;

// The special kinds, and the action modes in which they fire close.
constexpr u8 kSpecialKinds[] = {3, 4, 7};
constexpr i8 kCloseModeA = 7;
constexpr i8 kCloseModeB = 18;
constexpr u32 kCloseDistance = 53;
constexpr u8 kCloseFrames = 6;

u16 RaiseRequest(Ptr<EntityRecord> entity, u16 bit) {
  const u16 requests = entity->requests | bit;
  entity->requests = requests;
  return requests;
}

}  // namespace

// The window is open, bounds excluded; then the slot's chance is rolled.
i32 CheckFireEnvelope::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, i32 slot,
                            F32 first_offset, F32 second_offset) {
  const Ptr<SpawnEntry> envelope = &object->spawn_parameters.Load()->entries[slot];
  const F32 margin = FireWindowMargin;
  const F32 second = envelope->second_half_width + margin;
  const F32 first = envelope->first_half_width + margin;
  if (!(-second < second_offset && second_offset < second && -first < first_offset &&
        first_offset < first)) {
    return 0;
  }
  return RollEntryChance(entity, object, static_cast<u32>(slot));
}

i32 CheckWeaponFireEnvelope::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                                  Ptr<EntitySituation> sight, i32 slot) {
  const Ptr<SightFields> seen = sight.As<SightFields>();
  return CheckFireEnvelope(entity, object, slot, seen->first_offset, seen->second_offset);
}

// A blocked line is fired through until the counter reaches its most; a clear line then waits
// while the counter runs back down.
i32 RequestObjectFire::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                            Ptr<EntitySituation> sight) {
  const Ptr<SightFields> seen = sight.As<SightFields>();
  if (!seen->target) return 0;
  if ((entity->weapon_flags & kMayFire) == 0) return 0;
  const u32 slot = static_cast<u8>(entity->weapon.Load());
  if (slot >= kWeaponSlots) return 0;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if (spawn->weapons[slot]->kind == kSharedCooldownKind) {
    // The window and its draw come first, cooldown or not. Refused, the result is the cooldown.
    const i32 permitted = CheckWeaponFireEnvelope(entity, object, sight, static_cast<i32>(slot));
    const i32 cooldown = FireCooldown;
    if (permitted == 0 || cooldown > 0) return cooldown;
    const u16 requests = RaiseRequest(entity, kFireRequest);
    FireCooldown = spawn->weapons[slot]->cooldown >> 1;
    return requests;
  }
  if (CheckWeaponFireEnvelope(entity, object, sight, static_cast<i32>(slot)) == 0) return 0;
  if ((spawn->entries[slot]->fire_flags & SpawnEntry::kFiresBlind) != 0) {
    return RaiseRequest(entity, kFireRequest);
  }
  const i32 blocked = CheckLineOfSight(object, seen->target, spawn->sight_scatter);
  const u8 count = entity->blocked_shots;
  const u8 most = spawn->most_blocked_shots;
  bool permitted;
  if (blocked != 0) {
    permitted = count < most;
    if (permitted) entity->blocked_shots = static_cast<u8>(count + 1);
  } else {
    permitted = count == 0;
    if (!permitted) entity->blocked_shots = static_cast<u8>(count - 1);
  }
  seen->sight_permitted = permitted ? 1 : 0;
  if (!permitted) return 0;
  return RaiseRequest(entity, kFireRequest);
}

// The distances are cut to their low 16 bits, so a negative one is far beyond the band.
i32 RequestSpecialWeaponFire::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                                   Ptr<EntitySituation> sight) {
  const Ptr<SightFields> seen = sight.As<SightFields>();
  if (!seen->target) return 0;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  const u8 kind = spawn->weapons[kSpecialSlot]->kind;
  if (std::find(std::begin(kSpecialKinds), std::end(kSpecialKinds), kind) ==
      std::end(kSpecialKinds)) {
    return 0;
  }
  const u32 distance = static_cast<u16>(Trunc(seen->distance));
  const u32 second = static_cast<u16>(Trunc(seen->second_distance));
  const i32 nearest = spawn->entries[kSpecialSlot]->nearest;
  const i32 farthest = spawn->entries[kSpecialSlot]->farthest;
  if (nearest > static_cast<i32>(distance) || static_cast<i32>(distance) > farthest ||
      static_cast<i32>(second) > farthest) {
    return 0;
  }
  const i8 mode = entity->action_mode;
  if (mode == kCloseModeA || mode == kCloseModeB) {
    if (distance < kCloseDistance || entity->action_countdown < kCloseFrames) return 0;
    return RaiseRequest(entity, kSpecialCloseRequest);
  }
  if (CheckWeaponFireEnvelope(entity, object, sight, kSpecialSlot) != 1) return 0;
  return RaiseRequest(entity, kSpecialRequest);
}

// Kinds 6 and 9 fire from their second group when the entity says so; with the side-chosen aim
// the group is the target's side, or a draw without a target. The angle difference is taken as
// it is, not brought into one turn.
i32 FireEntityWeapon::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                           Ptr<ObjectRecord> target, Ptr<Vec4> motion, i32 start) {
  const Ptr<WeaponEntry> weapon = &object->spawn_parameters.Load()->weapons[entity->weapon];
  const u8 kind = weapon->kind;
  const u8 muzzles = weapon->muzzle;
  i32 first = muzzles & 0xF;
  i32 count;
  if (kind == kGroupedKindA || kind == kGroupedKindB) {
    count = muzzles >> 5;
    if ((entity->weapon_flags & kSecondMuzzles) != 0) first += count;
  } else if ((weapon->aim & 0x1F) == kSideChosenAim) {
    count = muzzles >> 5;
    bool second;
    if (target) {
      const F32 dx = target->position->x - object->position->x;
      const F32 dz = target->position->z - object->position->z;
      second = FloatArcTangent2(dx, dz) - entity->yaw > 0.0f;
    } else {
      second = Rem(RandomNext(), 100) < 50;
    }
    if (second) first += count;
  } else {
    count = muzzles >> 4;
  }
  return StepWeaponBurst(entity, object, target, motion, weapon->kind, entity->index, first, count,
                         weapon->weapon, weapon->cooldown, kMostPredictions - (weapon->aim >> 5),
                         weapon->data, start);
}

}  // namespace lifted
