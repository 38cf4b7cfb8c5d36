// Walls for the mesh tests: a square in the plane of a given x, from y 0 to 10 and z -5 to 5, as
// one strip of two triangles, bounded as the set-up bounds it.
#pragma once

#include "lifted/collision/pass/routines.h"
#include "lifted/records/mission.h"
#include "support/game/game_test.h"

namespace lifted {

inline void BuildWall(GameTest& test, Ptr<ObjectRecord> wall, double x, u8 surface, u16 code,
                      u16 mount = 0) {
  const Ptr<CollisionMesh> mesh = test.NewBytes(0x20).As<CollisionMesh>();
  wall->mesh = mesh;
  wall->draw_record = test.New<ObjectDrawRecord>();
  wall->info = test.NewBytes(0x80).As<ObjectInfoRecord>();
  wall->info.Load()->mount_link = mount;
  wall->player = code;
  mesh->vertex_count = 4;
  mesh->vertices = test.New<Vec4>(4);
  for (i32 i = 0; i < 4; ++i) {
    GameTest::PlantFloats(mesh->vertices.Load() + i,
                          {0, i & 1 ? 10.0 : 0.0, i & 2 ? 5.0 : -5.0, 1});
  }
  GameTest::PlantFloats(wall->matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1});
  const Ptr<MeshPacket> strip = test.NewBytes(0x20 + 4 * 16).As<MeshPacket>();
  strip->entry_count = 4;
  for (i32 i = 0; i < 4; ++i) (strip->entries + i)->corner = &QueryWork()->vertices[i];
  strip->entries->ground_type = surface;
  mesh->strips = strip;
  mesh->strip_count = 1;
  ComputeObjectBounds(wall);
}

}  // namespace lifted
