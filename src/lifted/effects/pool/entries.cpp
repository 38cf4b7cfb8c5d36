// The spawns by id that put SpawnEffect's arguments together from a spawn record or a matrix.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kDamageEffect = 9;

// The id goes on as its low halfword, the owner kind and index as their low bytes.
i32 IdOf(i32 id) { return static_cast<i16>(id); }
i32 ByteOf(i32 value) { return static_cast<i8>(value); }

// The spawn record is copied whole, so the type's routine reads the copy through the spawn word.
Ptr<void> SpawnFromCopy(i32 id, i32 owner_kind, i32 owner, Ptr<EffectSpawnBlock> copy,
                        Ptr<void> damage) {
  return SpawnEffect(IdOf(id), ByteOf(owner_kind), ByteOf(owner), damage, &copy->position,
                     &copy->rotation, nullptr, nullptr, static_cast<i32>(copy.address));
}

}  // namespace

Ptr<void> SpawnEffectAt::Body(i32 id, i32 owner_kind, i32 owner, Ptr<void> placement) {
  Local<EffectSpawnBlock> copy;
  MoveRecord<EffectSpawnBlock>(copy, placement.As<EffectSpawnBlock>());
  return SpawnFromCopy(id, owner_kind, owner, copy, nullptr);
}

// The two words replace the copy's +0x40 and +0x44; the caller's record is not changed.
void SpawnEffectId9At::Body(Ptr<Vec4> placement, Ptr<ObjectRecord> object, i32 parameter) {
  Local<EffectSpawnBlock> copy;
  MoveRecord<EffectSpawnBlock>(copy, placement.As<EffectSpawnBlock>());
  copy->first_word = object.address;
  copy->second_word = static_cast<u32>(parameter);
  SpawnFromCopy(kDamageEffect, 0, 0, copy, nullptr);
}

Ptr<void> SpawnEffectAtWithDamage::Body(i32 id, i32 owner_kind, i32 owner, Ptr<void> placement,
                                        Ptr<void> damage) {
  Local<EffectSpawnBlock> copy;
  MoveRecord<EffectSpawnBlock>(copy, placement.As<EffectSpawnBlock>());
  return SpawnFromCopy(id, owner_kind, owner, copy, damage);
}

// Placed at the matrix's translation, turned by the angles of its direction row.
Ptr<EffectRecord> SpawnEffectAtMatrix::Body(i32 id, i32 owner_kind, i32 owner, Ptr<void> damage,
                                            Ptr<Matrix4> matrix, Ptr<Vec4> extra,
                                            Ptr<Vec4> spawn_word) {
  Local<Vec4> position, angles;
  VectorCopy(position, &matrix->translation);
  VectorToAngles(angles, matrix);
  return SpawnEffect(IdOf(id), ByteOf(owner_kind), ByteOf(owner), damage, position, angles, nullptr,
                     extra, static_cast<i32>(spawn_word.address))
      .As<EffectRecord>();
}

}  // namespace lifted
