// The mission's entity pass: each frame the entities that ask for it are stepped and listed, those
// on a hidden ground are hidden and silenced, and then the listed entities' frame callbacks run. In
// two-player play a marking pass chooses beforehand which entities are stepped.
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/script/interpreter/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr i32 kCallbackRoom = 256;
constexpr u8 kNoSound = 0x50;
constexpr i32 kStopAtOnce = 0;

bool Finished(Ptr<EntityRecord> entity) { return entity->life_flags & EntityRecord::kDead; }

// Copies the ground's hidden flag to the object, silencing a hidden entity; true when hidden.
bool ApplyHiding(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  object->flags &= u16(~ObjectRecord::kHiddenByArea);
  if (!(object->ground.Load()->flags & ObjectRecord::kHiddenByArea)) return false;
  object->flags |= ObjectRecord::kHiddenByArea;
  StopSoundSlot(entity->held_sound, kStopAtOnce);
  entity->held_sound = kNoSound;
  return true;
}

// Whether a hidden entity is passed over.
bool LeftOut(Ptr<ObjectRecord> object, bool hidden) {
  return hidden && !(object->flags & ObjectRecord::kStepsWhileHidden);
}

}  // namespace

// The game's list has room for 256 entities, with the script's base table behind it; a further
// stepped entity is stepped but not listed.
void StepMissionEntities::Body() {
  TickSharedFireCooldown();
  EntityCallbackCount = 0;
  const i32 count = CurrentMission->entity_count;
  const Ptr<EntityRecord> entities = MissionEntities;
  for (i32 i = 0; i < count; ++i) {
    const Ptr<EntityRecord> entity = entities + i;
    if (Finished(entity)) continue;
    const Ptr<ObjectRecord> object = entity->object;
    if (GameModeFlags->two_players != 0) {
      if (!(object->flags & ObjectRecord::kMarkedForStep)) continue;
      object->flags &= u16(~ObjectRecord::kMarkedForStep);
    } else if (LeftOut(object, ApplyHiding(entity, object))) {
      continue;
    }
    if (entity->active == 0) continue;
    TickMissionEntity(entity);
    const i32 listed = EntityCallbackCount;
    if (listed < kCallbackRoom) {
      EntityCallbackList[listed] = entity;
      EntityCallbackCount = listed + 1;
    }
    if (Finished(entity)) entity->object.Load()->flags |= ObjectRecord::kFinished;
  }
}

void MarkEntitiesForUpdate::Body(i32) {
  const i32 count = CurrentMission->entity_count;
  const Ptr<EntityRecord> entities = MissionEntities;
  for (i32 i = 0; i < count; ++i) {
    const Ptr<EntityRecord> entity = entities + i;
    if (Finished(entity)) continue;
    const Ptr<ObjectRecord> object = entity->object;
    if (!LeftOut(object, ApplyHiding(entity, object)))
      object->flags |= ObjectRecord::kMarkedForStep;
  }
}

void RunEntityCallbacks::Body() {
  const i32 count = EntityCallbackCount;
  for (i32 i = 0; i < count; ++i) {
    const Ptr<EntityRecord> entity = EntityCallbackList[i];
    const Fn<void(Ptr<ObjectRecord>)> callback = entity->frame_callback;
    if (callback) callback(entity->object);
  }
}

// No routine of the game calls this. Without an entity the game leaves v0 as it was; here it is 0.
i32 CallEntityMessage::Body(Ptr<EntityRecord> entity, i32 message, VarArgs arguments) {
  if (!entity) return 0;
  const EntityMessageRoutine routine = entity->message_routine;
  if (!routine) return 0;
  return routine(entity, message, arguments.next);
}

}  // namespace lifted
