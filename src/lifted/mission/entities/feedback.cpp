// What an entity gives off while it drives itself: its loop sound and the four effects attached
// to it; and the starts and ends of what it carries: those effects, its weapon's part motion and
// the action mode of its special weapon.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/angles.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u8 kFeedbackOn = 0x01;
constexpr u8 kFeedbackWasOn = 0x02;

constexpr i32 kFirstAttachedSlot = 16;
constexpr i32 kAttachedEffects = 4;

// The special weapon's kinds, the modes it starts and how long they last.
constexpr u8 kBurstKindA = 3;
constexpr u8 kBurstKindB = 4;
constexpr u8 kSweepKind = 7;
constexpr i8 kHeldMode = 3;
constexpr i8 kSpecialMode = 7;
constexpr i8 kSpecialFromHeldMode = 8;
constexpr u8 kBurstFrames = 15;
constexpr u8 kSweepFrames = 10;
constexpr i32 kSpecialWeapon = 4;
constexpr u8 kSpecialSlotDisabled = 0x40;

using entity_angles::EffectOf;

}  // namespace

// The ids at +0x68 and +0x6C get the control value, those at +0x6A and +0x6E its negation.
void StepMissionEntity::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  i32 control;
  if ((entity->feedback_flags & kFeedbackOn) != 0) {
    StartObjectSoundOnce(entity, object);
    if ((entity->feedback_flags & kFeedbackWasOn) == 0) PlayObjectSoundA(entity, object);
    control = 1;
  } else {
    StopEntitySound(entity);
    control = 0;
  }
  for (i32 n = 0; n < kAttachedEffects; ++n) {
    const i16 id = entity->effects[n];
    if (id >= 1) EffectRecordsByTag[id]->type_word = n % 2 == 0 ? control : -control;
  }
}

// A slot that is not defined, or an effect that could not be spawned, leaves its id 0.
i32 SpawnObjectAttachedEffects::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord>, i32 effect) {
  i32 id = 0;
  for (i32 n = 0; n < kAttachedEffects; ++n) {
    id = SpawnEntityEffectId(entity, effect, kFirstAttachedSlot + n);
    entity->effects[n] = static_cast<i16>(id);
  }
  return static_cast<i16>(id);
}

// The four attached effects, then the two that others attach.
void EndObjectAttachedEffects::Body(Ptr<EntityRecord> entity) {
  for (i32 n = 0; n < kAttachedEffects; ++n) {
    InitEffectStateOnce(EffectOf(entity->effects[n]));
    entity->effects[n] = 0;
  }
  for (i32 n = 0; n < 2; ++n) {
    InitEffectStateOnce(EffectOf(entity->more_effects[n]));
    entity->more_effects[n] = 0;
  }
}

i32 EndEntityWeaponMotion::Body(Ptr<EntityRecord> entity) {
  const Ptr<ObjectRecord> object = entity->object;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  const i32 weapon = entity->weapon;
  const Ptr<WordPair> motion = GetWordPairEntry(spawn->weapons[weapon]->motion);
  if (!motion) return 0;
  return AnimateEntityParts(entity, object, Ptr<void>(motion->first), motion->second, 0);
}

// Kinds 3 and 4 turn the held mode into mode 8 and leave the slot's disable bit alone; kind 7
// does nothing from the held mode. Every other kind starts nothing.
void StartEntityActionMode::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord>,
                                 Ptr<SpawnParameters> spawn) {
  const u8 kind = spawn->weapons[kSpecialWeapon]->kind;
  u8 frames;
  if (kind == kBurstKindA || kind == kBurstKindB) {
    if (entity->action_mode == kHeldMode) {
      entity->action_mode = kSpecialFromHeldMode;
      entity->action_countdown = kBurstFrames;
      SpawnEntityEffectSeries(entity, spawn->weapons[kSpecialWeapon].As<EffectList>(), nullptr,
                              nullptr);
      return;
    }
    frames = kBurstFrames;
  } else {
    if (kind != kSweepKind) return;
    if (entity->action_mode == kHeldMode) return;
    frames = kSweepFrames;
  }
  entity->action_mode = kSpecialMode;
  entity->action_countdown = frames;
  entity->weapon_flags = entity->weapon_flags & ~kSpecialSlotDisabled;
  SpawnEntityEffectSeries(entity, spawn->weapons[kSpecialWeapon].As<EffectList>(), nullptr,
                          nullptr);
}

}  // namespace lifted
