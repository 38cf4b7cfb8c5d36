// Spawning an effect by the id of its definition, the wrappers that spawn fixed ids or take the
// damage record from a slot, and the request that ends an effect.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/script/camera/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kFirstId = 1, kLastId = 384;
constexpr i32 kWreckEffect = 17, kCountedEffect = 296;
constexpr u32 kDamageSlots = 16, kDamageWords = 2;
constexpr F32 kFullColour = 128.0f, kUnitScale = 1.0f;

Ptr<EffectDefinition> DefinitionOfId(i32 id) {
  return DefinitionRecords.Load().As<EffectDefinition>() + id;
}

Ptr<void> OrDefault(Ptr<Vec4> vector, Ptr<Vec4> fallback) { return vector ? vector : fallback; }

// The type's routine gets only the record; a type of 0 in the table gives none.
void RunTypeRoutine(Ptr<EffectRecord> effect) {
  const u16 type = effect->Definition()->type;
  const Fn<void(Ptr<EffectRecord>)> start = EffectTypeTable[type];
  if (start) start(effect);
}

}  // namespace

GLOBAL(0x1CB5F60, DamageRecordSlots, u32[kDamageSlots * kDamageWords]);

Ptr<void> SpawnEffect::Body(i32 id, i32 side, i32 owner, Ptr<void> damage, Ptr<Vec4> position,
                            Ptr<Vec4> rotation, Ptr<Vec4> scale, Ptr<Vec4> extra, i32 spawn_word) {
  const i16 number = static_cast<i16>(id);
  if (number < kFirstId || number > kLastId) return nullptr;
  const Ptr<EffectRecord> effect = AllocEffectRecord();
  if (!effect) return nullptr;
  const Ptr<EffectDefinition> definition = DefinitionOfId(number);
  effect->id = number;
  effect->side = static_cast<i8>(side);
  effect->owner = static_cast<i8>(owner);
  effect->damage = damage ? damage : Ptr<void>(&definition->damage);
  effect->spawn_word = static_cast<u32>(spawn_word);
  effect->definition = definition.As<u16>();
  effect->attach = nullptr;
  VectorCopy(&effect->extra, OrDefault(extra, &DefaultEffectExtra));
  VectorCopy(&effect->position, OrDefault(position, &DefaultEffectVector));
  VectorCopy(&effect->angles, OrDefault(rotation, &DefaultEffectVector));
  VectorCopy(&effect->scale, OrDefault(scale, &DefaultEffectScale));
  effect->colour->w = kFullColour;
  effect->colour->x = kFullColour;
  effect->colour->y = kFullColour;
  effect->colour->z = kFullColour;
  PlaceEffectAtSpawn(effect);
  RunTypeRoutine(effect);
  effect->lifetime += 1;
  return effect;
}

// Unlike SpawnEffect it adds nothing to the lifetime that the type's routine sets, and it stores
// the scale only after the matrix is built, so a record without a parent matrix is built from the
// zeroed position, angles and scale of its new record.
Ptr<void> SpawnEffectSimple::Body(i32 effect_id, i32 side, i32 owner, Ptr<void> damage,
                                  Ptr<void> attach, Ptr<Vec4> extra, Ptr<ObjectRecord> spawn_word) {
  const i16 number = static_cast<i16>(effect_id);
  if (number < kFirstId || number > kLastId) return nullptr;
  const Ptr<EffectRecord> effect = AllocEffectRecord();
  if (!effect) return nullptr;
  const Ptr<EffectDefinition> definition = DefinitionOfId(number);
  effect->id = number;
  effect->side = static_cast<i8>(side);
  effect->owner = static_cast<i8>(owner);
  effect->spawn_word = spawn_word.address;
  effect->attach = attach;
  effect->damage = damage ? damage : Ptr<void>(&definition->damage);
  effect->definition = definition.As<u16>();
  VectorCopy(&effect->extra, OrDefault(extra, &DefaultEffectExtra));
  PlaceEffectAtSpawnOnNode(effect);
  effect->scale->Set(kUnitScale, kUnitScale, kUnitScale, kUnitScale);
  effect->colour->Set(kFullColour, kFullColour, kFullColour, kFullColour);
  RunTypeRoutine(effect);
  return effect;
}

// The copy of the caller's block carries the two words and the float to the type's routine.
Ptr<void> SpawnEffectId17At::Body(Ptr<Vec4> placement, Ptr<ObjectRecord> object, i32 parameter,
                                  F32 value) {
  Local<EffectSpawnBlock> block;
  MoveRecord<EffectSpawnBlock>(block, placement.As<EffectSpawnBlock>());
  block->first_word = object.address;
  block->second_word = static_cast<u32>(parameter);
  block->parameter = value;
  return SpawnEffect(kWreckEffect, 0, 0, nullptr, &block->position, &block->rotation, nullptr,
                     nullptr, static_cast<i32>(block.address));
}

// Only the count of the block is written; the rest is whatever the stack held.
Ptr<void> SpawnEffectId296At::Body(Ptr<Vec4> position, i32 side, i32 owner, i32 count) {
  Local<EffectSpawnBlock> block;
  block->first_word = static_cast<u32>(count);
  return SpawnEffect(kCountedEffect, side, owner, nullptr, position, nullptr, nullptr, nullptr,
                     static_cast<i32>(block.address));
}

Ptr<void> SpawnEffectWithDamageSlot::Body(i32 id, i32 side, i32 owner, u32 slot, Ptr<Vec4> position,
                                          Ptr<Vec4> rotation, Ptr<Vec4> extra, i32 spawn_word) {
  const Ptr<u32> damage = GetDamageRecordSlot(slot);
  if (!damage) return nullptr;
  return SpawnEffect(id, side, owner, damage, position, rotation, nullptr, extra, spawn_word);
}

Ptr<u32> GetDamageRecordSlot::Body(u32 slot) {
  if (slot > kDamageSlots - 1) return nullptr;
  return &DamageRecordSlots[static_cast<i32>(slot * kDamageWords)];
}

i32 SetDamageRecordSlot::Body(u32 slot, Ptr<u32> damage) {
  if (slot > kDamageSlots - 1) return 0;
  CopyWords(&DamageRecordSlots[static_cast<i32>(slot * kDamageWords)], damage, kDamageWords);
  return 1;
}

// An end already requested changes nothing; the record is not checked to be the caller's effect.
// The game leaves v0 as it was for no record; this gives 0.
i32 InitEffectStateOnce::Body(Ptr<void> record) {
  if (!record) return 0;
  const Ptr<EffectRecord> effect = record.As<EffectRecord>();
  const u16 state = effect->state;
  if (state != EffectRecord::kRunning) return state;
  effect->lifetime = 2;
  effect->state = EffectRecord::kEndRequested;
  return 2;
}

}  // namespace lifted
