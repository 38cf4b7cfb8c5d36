// The entity table: rows by index, their effect slots, their attack flag and requests, and two
// questions about one entity.
#include "lifted/mission/entities/routines.h"
#include "lifted/records/mission.h"

namespace lifted {

namespace {

constexpr u32 kEffectSlotsPerEntity = 24;
constexpr i32 kReservePerUnit = 8;

bool InTable(i32 index) { return index >= 0 && index <= EntityCount - 1; }

// A negative entry is out of range too: it is compared unsigned.
Ptr<EntityEffectSlot> EffectSlotOf(i32 entity, i32 entry) {
  if (!InTable(entity)) return nullptr;
  if (static_cast<u32>(entry) >= kEffectSlotsPerEntity) return nullptr;
  return EntityEffectSlots.Load()[entity] + entry;
}

}  // namespace

Ptr<EntityRecord> GetMissionEntity::Body(i32 index) {
  const i32 count = EntityCount;
  const Ptr<EntityRecord> first = EntityTable;
  if (index < 0 || index > count - 1) return nullptr;
  return first + index;
}

Ptr<EntityEffectSlot> GetEntityEffectSlot::Body(i32 entity, i32 entry) {
  return EffectSlotOf(entity, entry);
}

// Two copies of one lookup.
Ptr<EntityEffectSlot> GetEntityEffectEntry::Body(i32 group, i32 entry) {
  return EffectSlotOf(group, entry);
}

// A positive mode sets the flag, 0 turns it over and a negative one clears it. The index is the
// caller's to check. The whole doubleword is written back, the hit points with it.
i32 SetEntityAttackFlag::Body(i32 index, i64 mode) {
  const Ptr<EntityRecord> entity = EntityTable.Load() + index;
  u64 bits = entity->flag_bits;
  if (mode > 0) {
    bits |= kAttackFlag;
  } else if (mode == 0) {
    bits ^= kAttackFlag;
  } else {
    bits &= ~kAttackFlag;
  }
  entity->flag_bits = bits;
  return (entity->flag_bits & kAttackFlag) != 0 ? 1 : 0;
}

void SetEntityRequests::Body(i32 index, u32 requests) {
  if (!InTable(index)) return;
  EntityTable.Load()[index]->requests = static_cast<u16>(requests);
}

// A fresh entity has all of its reserve, 1.0; one whose spawn gives it none has 0.0.
F32 GetEntityReserveFraction::Body(Ptr<EntityRecord> entity) {
  const i32 units = entity->object->spawn_parameters->reserve_units;
  if (units < 1) return 0.0f;
  return ToFloat(entity->reserve) / ToFloat(units * kReservePerUnit);
}

// The bounds themselves are inside.
i32 IsEntityOutsideArea::Body(Ptr<EntityRecord> entity) {
  if (!entity) return 0;
  const Ptr<ObjectRecord> object = entity->object;
  if (!object) return 0;
  const Ptr<MissionHeader> mission = CurrentMission;
  const F32 x = object->position->x;
  const F32 y = object->position->y;
  const F32 z = object->position->z;
  if (y > mission->bounds_max->y) return 1;
  if (mission->bounds_min->y > y) return 1;
  if (x > mission->bounds_max->x) return 1;
  if (mission->bounds_min->x > x) return 1;
  if (z > mission->bounds_max->z) return 1;
  if (mission->bounds_min->z > z) return 1;
  return 0;
}

}  // namespace lifted
