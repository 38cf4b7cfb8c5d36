// The lists of the objects that take part in collisions, rebuilt from the first two pools.
#include "lifted/flow/match/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"

namespace lifted {
namespace {

constexpr u16 kLeftOut = 0x0002;
constexpr u32 kFewestListedVertices = 4;

// The pool's records that are not left out and have a shape of a listed kind.
void CollectPool(i32 pool, u16 count, u32 loop_block) {
  const Ptr<ObjectList> list = CollisionLists[pool];
  list->count = 0;
  Ptr<ObjectRecord> object = ObjectPools[pool];
  if (count == 0) return;
  const Ptr<Ptr<ObjectRecord>> entries = list->entries;
  i32 listed = 0;
  for (u16 i = 0; i < count; ++i, ++object) {
    LoopHead(loop_block);
    if (object->flags & kLeftOut) continue;
    const Ptr<CollisionMesh> mesh = object->mesh;
    if (mesh->vertex_count < kFewestListedVertices) continue;
    entries[listed++] = object;
  }
  list->count = listed;
}

}  // namespace

void CollectObjectLists::Body() {
  const Ptr<MissionHeader> mission = CurrentMission;
  CollectPool(0, mission->object_counts[0], 0x10A060);
  CollectPool(1, mission->object_counts[1], 0x10A0C0);
}

}  // namespace lifted
