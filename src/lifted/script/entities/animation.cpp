// An entity's animation started, or played frame by frame with the object carried by its root
// motion.
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/mission.h"
#include "lifted/render/animation/routines.h"
#include "lifted/script/entities/routines.h"

namespace lifted {

namespace {

constexpr i32 kRepeat = 1;

// The frame commands take the entity from the table without a look; an index past the mission's
// entities gives none here, and the command ends.
Ptr<EntityRecord> TableEntity(Ptr<ScriptCommandSlot> slot) {
  const i32 index = slot->Int(0);
  if (u32(index) >= u32(CurrentMission.Load()->entity_count)) return nullptr;
  return MissionEntities.Load() + index;
}

}  // namespace

void ScriptCmdLoopEntityAnimation::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<EntityRecord> entity = GetMissionEntity(slot->Int(0));
  if (entity) {
    const Ptr<ObjectRecord> object = entity->object;
    ResetPartAnimationStates(object);
    SetAnimationAllParts(object, slot->Int(1), kRepeat);
  }
  slot->Finish();
}

void ScriptCmdPlayEntityAnimation::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<EntityRecord> entity = GetMissionEntity(slot->Int(0));
  if (entity) {
    const Ptr<ObjectRecord> object = entity->object;
    ResetPartAnimationStates(object);
    PlayAnimation(object, slot->Int(1), slot->Int(2), kRepeat);
  }
  slot->Finish();
}

// The step from this frame to the next moves the object before the frame advances.
void ScriptCmdRunEntityMotionFrames::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<EntityRecord> entity = TableEntity(slot);
  if (!entity) return slot->Finish();
  const Ptr<ObjectRecord> object = entity->object;
  MoveObjectByAnimationStep(entity);
  AnimateAllParts(object);
  if (slot->CountDown(1)) slot->Finish();
}

// The first part is held at its last frame, and the command ends there.
void ScriptCmdRunEntityMotionToEnd::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<EntityRecord> entity = TableEntity(slot);
  if (!entity) return slot->Finish();
  const Ptr<ObjectRecord> object = entity->object;
  ClearFirstPartLoopFlag(entity, object);
  MoveObjectByAnimationStep(entity);
  AnimateAllParts(object);
  if (IsFirstPartAnimationAtEnd(entity, object) != 0) slot->Finish();
}

}  // namespace lifted
