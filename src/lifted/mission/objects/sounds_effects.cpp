// Sounds and effects of the mission's objects and entities, and the chance that an entity takes
// up one of its entries.
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// What the effect spawners copy: a placement, a scale, and the object and word of the effect.
struct EffectSpawnBlock : Record {
  SIZE(0x80);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, rotation, Vec4);
  FIELD(0x20, scale_x, F32);
  FIELD(0x24, scale_y, F32);
  FIELD(0x28, scale_z, F32);
  FIELD(0x40, owner, Ptr<ObjectRecord>);
  FIELD(0x44, parameter, i32);
};

// Dead or leaving entities make no effects and take no entries.
constexpr u8 kOutOfPlay = 0x40 | 0x80;
constexpr i32 kMostVolume = 127;
constexpr i32 kHighestAssistLevel = 4;
// The percentage scaled up by 1 << 14, so that the draw's low bits do not count.
constexpr i32 kChanceScale = 100 << 14;
constexpr i32 kEffect238 = 238;
constexpr i32 kEffect219 = 219;
constexpr F32 kPairScale = 1.5f;

// Effect id, then seven zero words, and the block as the ninth argument.
void SpawnObjectEffect(i32 id, Ptr<ObjectRecord> object) {
  Local<EffectSpawnBlock> block;
  block->owner = object;
  block->parameter = 0;
  SpawnEffect(id, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
              static_cast<i32>(block.address));
}

}  // namespace

// The higher the assist level, the rarer the entry: level 0 keeps the percentage, level 4 divides
// it by five. The level word is pulled into its range where it is read.
i32 RollEntryChance::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, u32 entry) {
  if (GameModeFlags->mission_outcome != 0) return 0;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if ((entity->life_flags & kOutOfPlay) != 0) return 0;
  if (entry > 4) return 0;
  const i32 chance = spawn->entries[entry]->chance;
  if (chance >= 100) return 1;
  if (chance == 0) return 0;
  if (AssistLevel > kHighestAssistLevel) AssistLevel = kHighestAssistLevel;
  if (AssistLevel < 0) AssistLevel = 0;
  if ((AssistLevel + 1) * 100 <= 0) return 1;
  const i32 draw = RandomNext();
  const i32 scale = (AssistLevel + 1) * kChanceScale;
  return (Rem(draw, scale) >> 14) < chance ? 1 : 0;
}

// The volume is scaled and held at the most that a player routine takes.
i32 PlaySoundSpec::Body(Ptr<SoundSpec> spec, Ptr<Vec4> position, u32 player, F32 volume_factor) {
  if (!spec || spec->id == 0 || spec->volume == 0) return kNoSoundSlot;
  if (player > 1) return 0;
  const SoundPlayer play = SoundPlayerRoutines[player];
  if (!play) return 0;
  const i32 volume = Trunc(ToFloat(spec->volume) * volume_factor);
  const u32 loudness = volume < kMostVolume ? static_cast<u32>(volume) & 0xFFFF : kMostVolume;
  const i32 id = spec->id;
  const u32 word = static_cast<u32>(spec->unk03) << 16 | loudness;
  return play(id, word, position, kMostVolume, spec->unk04);
}

// A slot of kNoSoundSlot is stopped harmlessly: the stop ignores slots above its range.
void StopEntitySounds::Body() {
  const Ptr<EntityRecord> entities = MissionEntities;
  for (i32 i = 0; i < CurrentMission->object_counts[2]; ++i) {
    StopSoundSlot(entities[i]->held_sound, 0);
    entities[i]->held_sound = kNoSoundSlot;
  }
}

// The entry is not checked against the 24 of an entity; an empty one spawns nothing.
Ptr<void> SpawnEntityEffect::Body(Ptr<EntityRecord> entity, i32 effect, i32 entry, Ptr<Vec4> start,
                                  Ptr<ObjectRecord> target, Ptr<void> parameters) {
  const Ptr<EntityEffectSlot> row = EntityEffectSlots.Load()[entity->index].As<EntityEffectSlot>();
  if ((entity->life_flags & kOutOfPlay) != 0) return nullptr;
  const Ptr<EntityEffectSlot> slot = row + entry;
  if (slot->defined == 0) return nullptr;
  return SpawnEffectSimple(static_cast<i16>(effect), 1, static_cast<i8>(entity->index.Load()),
                           parameters, slot, start, target);
}

void SpawnEffectId238ForObject::Body(Ptr<ObjectRecord> object) {
  SpawnObjectEffect(kEffect238, object);
}

// Only an object with parts gets it.
void SpawnEffectId219ForObject::Body(Ptr<ObjectRecord> object) {
  if (object->part_count == 0) return;
  SpawnObjectEffect(kEffect219, object);
}

// Both effects at the object's place, half as large again. The value in f12 goes on to effect 9,
// which does not take one.
void SpawnObjectEffectPair::Body(Ptr<ObjectRecord> object, i32 first_parameter,
                                 i32 second_parameter, F32) {
  Local<EffectSpawnBlock> block;
  VectorCopy(block->position, object->position);
  VectorCopy(block->rotation, object->angles);
  block->scale_x = object->scale->x * kPairScale;
  block->scale_y = object->scale->y * kPairScale;
  block->scale_z = object->scale->z * kPairScale;
  SpawnEffectId9At(block->position, object, first_parameter);
  SpawnEffectId17At(block->position, object, second_parameter >= 0 ? second_parameter : -1, 1.0f);
}

}  // namespace lifted
