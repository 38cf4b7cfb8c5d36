// Entities tied to objects, their requests held, destroyed, effects spawned at their anchors, and
// every entity silenced.
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/mission.h"
#include "lifted/script/entities/routines.h"

namespace lifted {

namespace {

constexpr i32 kPlainRemoval = 0;

}  // namespace

void ScriptCmdAttachEntityToObject::Body(Ptr<ScriptCommandSlot> slot) {
  SetEntityTargetObject(slot->Int(0), slot->Int(1), slot->Int(2));
  slot->Finish();
}

void ScriptCmdSetEntityObjectRef::Body(Ptr<ScriptCommandSlot> slot) {
  LinkMissionEntityObject(slot->Int(0), slot->Int(1), slot->Int(2));
  slot->Finish();
}

// Stored again every frame, over whatever the entity's own code made of them.
void ScriptCmdHoldEntityRequests::Body(Ptr<ScriptCommandSlot> slot) {
  SetEntityRequests(slot->Int(0), *(&slot->operands[1]->value).As<u16>());
  if (slot->CountDown(2)) slot->Finish();
}

// The game takes any index of the table; one past the mission's entities destroys nothing.
void ScriptCmdDestroyEntity::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 index = slot->Int(0);
  if (u32(index) < u32(CurrentMission.Load()->entity_count)) {
    DestroyMissionEntity(MissionEntities.Load() + index, kPlainRemoval);
  }
  slot->Finish();
}

void ScriptCmdSpawnEntityEffect::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<EntityRecord> entity = GetMissionEntity(slot->Int(0));
  if (entity) SpawnEntityEffect(entity, slot->Int(1), slot->Int(2), nullptr, nullptr, nullptr);
  slot->Finish();
}

void ScriptCmdSpawnEntityEffectAt::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<EntityRecord> entity = GetMissionEntity(slot->Int(0));
  if (entity) {
    Local<Vec4> at;
    at->Set(slot->Float(3), slot->Float(4), slot->Float(5), 1.0f);
    SpawnEntityEffect(entity, slot->Int(1), slot->Int(2), at, nullptr, nullptr);
  }
  slot->Finish();
}

// The id is 0 when nothing was spawned.
void ScriptCmdSpawnEntityEffectGetId::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<EntityRecord> entity = GetMissionEntity(slot->Int(0));
  const i32 id = entity ? SpawnEntityEffectId(entity, slot->Int(1), slot->Int(2)) : 0;
  ScriptStoreInt(&slot->operands[3], id);
  slot->Finish();
}

void ScriptCmdStopEntitySounds::Body(Ptr<ScriptCommandSlot> slot) {
  StopEntitySounds();
  slot->Finish();
}

}  // namespace lifted
