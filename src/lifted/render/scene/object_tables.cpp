// The mission's object tables, carved from the work pool at each load, and the placing of each
// object from the mission's data.
#include "lifted/flow/memory/routines.h"
#include "lifted/records/entity.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u32 kRecordWords = SizeOf<ObjectRecord>() / 4;
constexpr u32 kEffectTableBytes = 0x780;
constexpr u32 kSortSpares = 4;  // for the machines

u32 AlignTo128(u32 address) {
  if (address & 0x7F) return (address & ~0x7Fu) + 0x80;
  return address;
}

// The auxiliary record of each object of a pool, by index.
void LinkAux(Ptr<ObjectRecord> pool, Ptr<ModelRecord> aux, i32 count) {
  if (count == 0) return;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    (pool + i)->aux = aux + i;
  }
}

}  // namespace

// One run from the cursor: the three pools, the entities, the auxiliary records, the collision
// lists, the sort arrays and the entities' effect tables. The pools and auxiliary blocks start
// cleared; the rest is left to its users.
Ptr<void> AllocMissionObjectTables::Body(Ptr<void> cursor) {
  const Ptr<WorkPoolRecord> work = WorkPool;
  work->object_pools[0] = cursor.As<ObjectRecord>();
  const Ptr<MissionHeader> mission = work->mission;
  const u32 a = mission->object_counts[0];
  const u32 e = mission->entity_count;
  const u32 b = mission->object_counts[1];
  const u32 sorted = a + b + e + kSortSpares;
  u32 at = cursor.address + a * SizeOf<ObjectRecord>();
  work->object_pools[1] = Ptr<ObjectRecord>(at);
  work->object_pools[2] = Ptr<ObjectRecord>(at += b * SizeOf<ObjectRecord>());
  MissionEntities = Ptr<EntityRecord>(at += e * SizeOf<ObjectRecord>());
  work->aux_pools[0] = Ptr<ModelRecord>(at += e * SizeOf<EntityRecord>());
  work->aux_pools[1] = Ptr<ModelRecord>(at += a * SizeOf<ObjectRecord>());
  work->aux_pools[2] = Ptr<ModelRecord>(at += b * SizeOf<ObjectRecord>());
  CollisionLists[0]->entries = Ptr<Ptr<ObjectRecord>>(at += e * SizeOf<ObjectRecord>());
  CollisionLists[1]->entries = Ptr<Ptr<ObjectRecord>>(at += a * 4);
  DepthSortObjects = Ptr<Ptr<ObjectRecord>>(at += b * 4);
  DepthSortEntries = Ptr<DepthSortEntry>(at = AlignTo128(at + sorted * 4));
  EntityEffectSlots = Ptr<EntityEffectSlot[24]>(at = AlignTo128(at + sorted * 16));

  ClearWords(WorkPool->object_pools[0], WorkPool->mission->object_counts[0] * kRecordWords);
  ClearWords(WorkPool->aux_pools[0], WorkPool->mission->object_counts[0] * kRecordWords);
  ClearWords(WorkPool->object_pools[1], WorkPool->mission->object_counts[1] * kRecordWords);
  ClearWords(WorkPool->aux_pools[1], WorkPool->mission->object_counts[1] * kRecordWords);
  ClearWords(WorkPool->object_pools[2], WorkPool->mission->entity_count * kRecordWords);
  ClearWords(WorkPool->aux_pools[2], WorkPool->mission->entity_count * kRecordWords);

  LinkAux(WorkPool->object_pools[0], WorkPool->aux_pools[0], WorkPool->mission->object_counts[0]);
  LinkAux(WorkPool->object_pools[1], WorkPool->aux_pools[1], WorkPool->mission->object_counts[1]);
  return Ptr<void>(EntityEffectSlots.Load().address + e * kEffectTableBytes);
}

// The object takes its place, turn and scale from the mission's data, and its matrix from them.
void InitObjectFromPlacement::Body(Ptr<ObjectRecord> object, Ptr<PlacementRecord> placement) {
  object->info = placement.As<ObjectInfoRecord>();
  object->placement_flags = placement->flags;
  object->area = placement->area;
  SdkVectorCopy(object->position, placement->position);
  SdkVectorCopy(object->angles, placement->angles);
  VectorCopy(object->scale, placement->scale);
  const u32 scale_w = object->scale.As<u32>(12)[0];
  object->scale->w = 1.0f;
  object->unkD0 = scale_w;
  MakeScaleRotationMatrix(object, object->position, object->angles, object->scale);
  const i32 hit_points = placement->hit_points;
  const u16 flags = object->placement_flags;
  object->hit_points = hit_points;
  if (flags & PlacementRecord::kSwitchedOff) {
    object->flags |= ObjectRecord::kNotDrawn | ObjectRecord::kSwitchedOff;
  }
  const u16 model_flags = object->model_flags;
  object->unk15C = 1.0f;
  object->unk110 = 0;
  if (model_flags & ModelRecord::kAnimated) object->animation->current_animation = 0;
}

}  // namespace lifted
