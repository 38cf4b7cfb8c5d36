// A made-up mission: a table of entities driving their objects, each with spawn parameters.
#pragma once

#include "lifted/mission/entities/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/records/mission.h"
#include "support/game/game_test.h"

namespace lifted {

// Entity i, object i and spawn block i are linked to one another, so the three accessors with the
// same number give records that belong together.
struct EntityFixture : GameTest {
  static constexpr i32 kRows = 3;

  EntityFixture() {
    // Several globals name the same tables, so a routine meets the same records whichever of them
    // it reads.
    EntityTable = entities;
    MissionEntities = entities;
    EntityCount = kRows;
    EntityObjects = objects;
    ObjectPools[2] = objects;
    CurrentMission = mission;
    for (i32 i = 0; i < kRows; ++i) {
      entities[i]->object = objects + i;
      entities[i]->index = static_cast<u8>(i);
      objects[i]->entity = entities + i;
      spawns[i] = NewBytes(0x200).As<SpawnParameters>();
      objects[i]->spawn_parameters = spawns[i];
    }
  }
  Ptr<EntityRecord> Entity(i32 i) const { return entities + i; }
  Ptr<ObjectRecord> Object(i32 i) const { return objects + i; }
  Ptr<SpawnParameters> Spawn(i32 i) const { return spawns[i]; }

  // These initialisers run before the constructor's body, which needs the tables in place to link
  // them; only the spawn blocks are allocated in the body.
  const Ptr<EntityRecord> entities = New<EntityRecord>(kRows);
  const Ptr<ObjectRecord> objects = New<ObjectRecord>(kRows);
  Ptr<SpawnParameters> spawns[kRows];
  const Ptr<MissionHeader> mission = NewBytes(0x80000).As<MissionHeader>();
};

}  // namespace lifted
