// Object references of the script: a kind and an index, or the owner of the running thread.
#include "lifted/records/entity.h"
#include "lifted/records/object.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

namespace {

constexpr i32 kOwnerKind = -1, kPools = 4;

// The base-table words that name the object pools and the entity table.
constexpr i32 kFirstPoolBase = 1, kEntityBase = 8;

}  // namespace

// The index is not checked against the pool's length, as in the game.
Ptr<ObjectRecord> ResolveObjectRef::Body(i32 kind, i32 index) {
  if (u32(kind + 1) >= u32(kPools + 1)) return nullptr;
  if (kind == kOwnerKind) return CurrentScriptThread.Load()->owner.Load().As<ObjectRecord>();
  return ObjectPools[kind].Load() + index;
}

Ptr<Ptr<u8>> SetScriptBaseTable::Body() {
  const Ptr<ObjectRecord> pool0 = ObjectPools[0], pool1 = ObjectPools[1], pool2 = ObjectPools[2],
                          pool3 = ObjectPools[3];
  const Ptr<EntityRecord> entities = MissionEntities;
  ScriptBaseTable[kFirstPoolBase + 0] = pool0.As<u8>();
  ScriptBaseTable[kFirstPoolBase + 1] = pool1.As<u8>();
  ScriptBaseTable[kFirstPoolBase + 2] = pool2.As<u8>();
  ScriptBaseTable[kFirstPoolBase + 3] = pool3.As<u8>();
  ScriptBaseTable[kEntityBase] = entities.As<u8>();
  return &ScriptBaseTable[0];
}

}  // namespace lifted
