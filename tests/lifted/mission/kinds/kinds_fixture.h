// Made-up entities with their objects and spawn parameters, for the drivers of each kind.
#pragma once

#include "lifted/mission/kinds/routines.h"
#include "support/game/game_test.h"

namespace lifted {

struct KindsFixture : GameTest {
  static constexpr i32 kRows = 3;

  KindsFixture() {
    EntityTable = entities;
    MissionEntities = entities;
    EntityCount = kRows;
    ObjectPools[2] = objects;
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

  const Ptr<EntityRecord> entities = New<EntityRecord>(kRows);
  const Ptr<ObjectRecord> objects = New<ObjectRecord>(kRows);
  Ptr<SpawnParameters> spawns[kRows];
};

}  // namespace lifted
