// An entity's object placed, restarted at a point, or moved every frame by a world offset or along
// its own axes with a turn.
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/script/entities/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The direct commands take the entity from the table without a look; an index past the mission's
// entities gives none here.
Ptr<EntityRecord> TableEntity(i32 index) {
  if (u32(index) >= u32(CurrentMission.Load()->entity_count)) return nullptr;
  return MissionEntities.Load() + index;
}

void Shift(Ptr<ScriptCommandSlot> slot, Ptr<EntityRecord> entity) {
  if (entity) {
    const Ptr<ObjectRecord> object = entity->object;
    object->position->x += slot->Float(1);
    object->position->y += slot->Float(2);
    object->position->z += slot->Float(3);
    AnimateAllParts(object);
  }
  if (slot->CountDown(4)) slot->Finish();
}

}  // namespace

// Only the heading of the angles is set.
void ScriptCmdPlaceEntity::Body(Ptr<ScriptCommandSlot> slot) {
  const F32 k = PlaceAngleFactor;
  const Ptr<EntityRecord> entity = TableEntity(slot->Int(0));
  if (!entity) return slot->Finish();
  const Ptr<ObjectRecord> object = entity->object;
  object->position->x = slot->Float(1);
  object->position->y = slot->Float(2);
  object->position->z = slot->Float(3);
  object->angles->y = slot->Float(4) * k;
  FindInitialGroundObject(object, slot->Int(0));
  AnimateAllParts(object);
  slot->Finish();
}

// The heading is set after the restart, which would otherwise undo it.
void ScriptCmdRespawnEntityAt::Body(Ptr<ScriptCommandSlot> slot) {
  Local<Vec4> position;
  position->Set(slot->Float(1), slot->Float(2), slot->Float(3), 1.0f);
  const Ptr<EntityRecord> entity = TableEntity(slot->Int(0));
  if (!entity) return slot->Finish();
  const Ptr<ObjectRecord> object = entity->object;
  RestartMissionEntity(entity, position);
  object->angles->y = slot->Float(4) * RespawnAngleFactor;
  AnimateAllParts(object);
  slot->Finish();
}

void ScriptCmdShiftEntity::Body(Ptr<ScriptCommandSlot> slot) {
  Shift(slot, GetMissionEntity(slot->Int(0)));
}

void ScriptCmdShiftEntityDirect::Body(Ptr<ScriptCommandSlot> slot) {
  Shift(slot, TableEntity(slot->Int(0)));
}

// The offset follows the object's axes from before this frame's turn.
void ScriptCmdMoveEntityLocal::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<EntityRecord> entity = GetMissionEntity(slot->Int(0));
  if (entity) {
    const Ptr<ObjectRecord> object = entity->object;
    Local<Vec4> v;
    v->Set(slot->Float(1), slot->Float(2), slot->Float(3), 0.0f);
    MatrixApply(v, &object->matrix, v);
    VectorAdd(&object->position, &object->position, v);
    const F32 k = LocalMoveAngleFactor;
    object->angles->x += slot->Float(4) * k;
    object->angles->y += slot->Float(5) * k;
    object->angles->z += slot->Float(6) * k;
    AnimateAllParts(object);
  }
  if (slot->CountDown(7)) slot->Finish();
}

}  // namespace lifted
