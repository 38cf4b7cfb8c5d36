// The mission's entities linked, anchored, set up, counted and destroyed from scripts; an object's
// part angles, and the thread owner's index and position.
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/script/entities/routines.h"

namespace lifted {

namespace {

constexpr i32 kOwnerKind = -1;
constexpr i32 kDestroyEntity = 2, kZeroHitPoints = 0;
constexpr i32 kPlainRemoval = 0;

// The family of commands that act on an entity if operand 0 names one, and end in any case.
template <class Act>
void OnEntity(Ptr<ScriptCommandSlot> slot, Act act) {
  const Ptr<EntityRecord> entity = GetMissionEntity(slot->Int(0));
  if (entity) act(entity);
  slot->Finish();
}

}  // namespace

void ScriptCmdAttachEntity::Body(Ptr<ScriptCommandSlot> slot) {
  OnEntity(slot,
           [&](Ptr<EntityRecord> e) { AttachEntityToParentSide(e, slot->Int(1), slot->Int(2)); });
}

void ScriptCmdSetEntityMode::Body(Ptr<ScriptCommandSlot> slot) {
  OnEntity(slot, [&](Ptr<EntityRecord> e) { SetEntityScriptByte(e, slot->Int(1)); });
}

void ScriptCmdSetEntityAnchorPart::Body(Ptr<ScriptCommandSlot> slot) {
  OnEntity(slot, [&](Ptr<EntityRecord> e) {
    SetEntityAttachPart(e, slot->Int(1), slot->Int(2), slot->Int(3));
  });
}

void ScriptCmdSetEntityChance::Body(Ptr<ScriptCommandSlot> slot) {
  OnEntity(slot, [&](Ptr<EntityRecord> e) { SetEntityPercentByte(e, slot->Int(1)); });
}

void ScriptCmdSetEntityBounds::Body(Ptr<ScriptCommandSlot> slot) {
  OnEntity(slot, [&](Ptr<EntityRecord> e) {
    SetEntityOwnBox(e, slot->Float(1), slot->Float(2), slot->Float(3), slot->Float(4));
  });
}

void ScriptCmdCountActiveEntities::Body(Ptr<ScriptCommandSlot> slot) {
  ScriptStoreInt(&slot->operands[0], CountFlaggedLiveEntities());
  slot->Finish();
}

// The part array is read again for the second and third angle. The game reads a part past the
// model's for a larger number; such a part gives nothing.
void ScriptCmdGetPartAngles::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ResolveObjectRef(slot->Int(0), slot->Int(1));
  const i32 part = slot->Int(2);
  if (object && u32(part) < u32(object->part_count)) {
    ScriptStoreFloat(&slot->operands[3], (object->parts.Load() + part)->angles->x);
    ScriptStoreFloat(&slot->operands[4], (object->parts.Load() + part)->angles->y);
    ScriptStoreFloat(&slot->operands[5], (object->parts.Load() + part)->angles->z);
  }
  slot->Finish();
}

// An entity goes without its destruction effect; an object of pool 0 only loses its hit points.
// The game takes any index; one past the entities or the pool's objects does nothing.
void ScriptCmdDestroyObject::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 selector = slot->Int(0), index = slot->Int(1);
  if (selector == kDestroyEntity) {
    if (u32(index) < u32(CurrentMission.Load()->entity_count)) {
      DestroyMissionEntity(MissionEntities.Load() + index, kPlainRemoval);
    }
  } else if (selector == kZeroHitPoints) {
    if (u32(index) < u32(CurrentMission.Load()->object_counts[0])) {
      (ObjectPools[0].Load() + index)->hit_points = 0;
    }
  }
  slot->Finish();
}

// The owner's index in pool 0, by the compiler's division by 384.
void ScriptCmdGetOwnerIndex::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> owner = ResolveObjectRef(kOwnerKind, 0);
  i32 value = 0;
  if (slot->Int(1) == 0) {
    const u32 d = owner.address - ObjectPools[0].Load().address;
    value = i32(d * 0xAAAAAAABu) >> 7;
  }
  ScriptStoreInt(&slot->operands[0], value);
  slot->Finish();
}

// An owner of 0 reads the words at the start of memory, as the game does.
void ScriptCmdGetOwnerPosition::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> owner = ResolveObjectRef(kOwnerKind, 0);
  const u32 component = u32(slot->Int(1));
  const F32 value = component < 3 ? F32(owner->position->lanes[i32(component)]) : 0.0f;
  ScriptStoreFloat(&slot->operands[0], value);
  slot->Finish();
}

}  // namespace lifted
