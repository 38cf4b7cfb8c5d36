// The effect points of the entities: laid out on their models at set-up, and the effects that
// start from them.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/render/models/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kEffectPoints = 24;
constexpr i32 kSpawnedByEntity = 1;
constexpr u32 kClearedWords = 5;

// An effect of a row of slots takes the row as its owner, as a signed byte.
i32 OwnerOf(u8 group) { return static_cast<i8>(group); }

Ptr<EntityEffectSlot> SlotAt(i32 group, i32 entry) {
  return EntityEffectSlots.Load()[static_cast<u32>(group)] + entry;
}

}  // namespace

Ptr<void> SpawnEntityEffectInGroup::Body(Ptr<EntityRecord> entity, i32 group, i32 effect, i32 entry,
                                         Ptr<Vec4> position, Ptr<ObjectRecord> target,
                                         Ptr<void> parameters) {
  if ((entity->life_flags & kDyingOrDead) != 0) return nullptr;
  const Ptr<EntityEffectSlot> slot = SlotAt(group, entry);
  if (slot->defined == 0) return nullptr;
  return SpawnEffectSimple(static_cast<i16>(effect), kSpawnedByEntity, OwnerOf(entity->index),
                           parameters, slot, position, target);
}

// Each slot of the run goes through SpawnEntityEffect, which tests the entity again.
void SpawnEntityEffectSeries::Body(Ptr<EntityRecord> entity, Ptr<EffectList> list,
                                   Ptr<Vec4> position, Ptr<ObjectRecord> target) {
  if (!entity) return;
  if ((entity->life_flags & kDyingOrDead) != 0) return;
  const u8 slots = list->slots;
  const i32 count = slots >> 4;
  const i32 first = slots & 0x0F;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    SpawnEntityEffect(entity, list->effect, first + i, position, target, list->data);
  }
}

// Unlike the others this one spawns for a dying entity too.
i32 SpawnEntityEffectId::Body(Ptr<EntityRecord> entity, i32 effect, i32 entry) {
  const u8 group = entity->index;
  const Ptr<EntityEffectSlot> slot = SlotAt(group, entry);
  if (slot->defined == 0) return 0;
  const Ptr<void> spawned = SpawnEffectSimple(static_cast<i16>(effect), kSpawnedByEntity,
                                              OwnerOf(group), nullptr, slot, nullptr, nullptr);
  if (!spawned) return 0;
  return spawned.As<EffectRecord>()->tag;
}

// A point whose part has no usable data keeps its cleared head and the rest as it was.
void InitEntityEffectPoints::Body(i32 group, Ptr<ObjectRecord> object) {
  for (i32 k = 0; k < kEffectPoints; ++k) {
    LoopHead();
    const Ptr<EntityEffectSlot> slot = SlotAt(group, k);
    ClearWords(slot, kClearedWords);
    Local<Vec4> point, direction;
    const i32 part = GetPartBoundsPoint(EffectPointCoordinates[k]->w, 0.0f, 0.0f, point, direction,
                                        object, object->shapes);
    if (part < 0) continue;
    direction->w = 0.0f;
    VectorScale(direction, direction, -1.0f);
    BuildBasisFromDirection(slot->frame, direction);
    VectorCopy(slot->frame->translation, point);
    slot->defined = Ptr<Matrix4>(&object->parts.Load()[part]->node_matrix).address;
  }
}

}  // namespace lifted
