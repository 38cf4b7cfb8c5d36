// Three kinds that stand and shoot: the burst shooter, which opens up before it fires bursts of
// effects; the changeover, which waits for its height, opens and becomes a walking machine; and
// the player gunner, which always aims at the first player's machine.
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/angles.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/entities/targeting.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr u32 kSituationBytes = 192;
constexpr u16 kModeChange = 0x1000;
constexpr u16 kFire = 0x8000;

void Request(Ptr<EntityRecord> entity, u16 bit) { entity->requests = entity->requests | bit; }

// The burst shooter.
constexpr EntityRoutine kBurstShooterThink{0x185650};
constexpr EntityState kBurstShooterState{0x1851F8};
constexpr u8 kAlternationMuzzles = 16;  // a muzzle count in the high nibble of slot 1
constexpr i8 kOpen = 1;
constexpr i32 kOpenAnimation = 1;
constexpr i32 kOpenBlend = 1;
constexpr u16 kOpeningFrames = 40;
constexpr i32 kClosedAnimation = 0;
constexpr i32 kCloseBlend = 80;
constexpr u16 kClosingFrames = 120;

}  // namespace

void InitBurstShooterKind::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  entity->attack_routine = kBurstShooterThink;
  const i8 interval = spawn->facing_armour;  // its frames between shots
  entity->shot_interval = interval > 0 ? interval : 1;
  if (spawn->weapons[1]->muzzle >= kAlternationMuzzles) entity->alternates_weapons = 1;
  SetObjectState(entity, kBurstShooterState);
}

u32 BurstShooterState::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  KeepEntityTarget(entity, object);
  const EntityRoutine think = entity->attack_routine;
  if (think && (entity->flag_bits & kAttackFlag) != 0) think(entity, object);
  StepShooterBurst(entity, object);
  const u16 requests = entity->requests;
  entity->requests = 0;
  entity->previous_requests = requests;
  return requests;
}

// Closed, it asks to open once it has a target; open, it asks to fire while the target is in
// the window of slot 0, whatever its weapon.
void BurstShooterThink::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  Local<u8[kSituationBytes]> block;
  const Ptr<EntitySituation> situation = Ptr<u8>(&block[0]).As<EntitySituation>();
  BuildEntitySituation(entity, situation, entity->chosen_target);
  const i8 mode = entity->action_mode;
  if (mode == kOpen) {
    if (entity->chosen_target && CheckWeaponFireEnvelope(entity, object, situation, 0) != 0) {
      Request(entity, kFire);
    }
  } else if (mode == 0) {
    if (entity->chosen_target) Request(entity, kModeChange);
  }
}

// While the counter runs a burst fires on every interval-th frame; when it has run out a new
// request to change mode, or then to fire, starts the next.
void StepShooterBurst::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  const u16 counter = entity->weapon_cooldown;
  if (counter != 0) {
    const u16 left = static_cast<u16>(counter - 1);
    entity->weapon_cooldown = left;
    const i8 interval = entity->shot_interval;
    if (Rem(static_cast<i32>(left), interval) == 0 && entity->locked_target &&
        entity->burst_shots >= 1) {
      const u8 row = entity->burst_row;
      const Ptr<WeaponEntry> weapon = &spawn->weapons[entity->weapon];
      entity->burst_row = static_cast<u8>(row + 1);
      SpawnEntityEffect(entity, weapon->weapon, static_cast<i8>(row), nullptr,
                        entity->locked_target, &weapon->data[0]);
      const i8 shots = static_cast<i8>(entity->burst_shots - 1);
      entity->burst_shots = shots;
      if (shots <= 0) entity->locked_target = nullptr;
    }
    return;
  }
  const u16 requests = entity->requests;
  if ((requests & kModeChange) != 0 && (entity->previous_requests & kModeChange) == 0) {
    const i8 mode = entity->action_mode != 0 ? 0 : kOpen;
    entity->action_mode = mode;
    if (mode == kOpen) {
      PlayAnimation(object, kOpenAnimation, kOpenBlend, 0);
      entity->weapon_cooldown = kOpeningFrames;
    } else {
      PlayAnimation(object, kClosedAnimation, kCloseBlend, 0);
      entity->weapon_cooldown = kClosingFrames;
    }
    entity->locked_target = nullptr;
    return;
  }
  if ((requests & kFire) != 0 && entity->action_mode == kOpen) {
    const Ptr<WeaponEntry> weapon = &spawn->weapons[entity->weapon];
    const Ptr<ObjectRecord> target = entity->chosen_target;
    if (target) {
      entity->locked_target = target;
      const u8 shots = weapon->muzzle;
      entity->burst_shots = static_cast<i8>(shots >> 4);
      entity->burst_row = shots & 0x0F;
      if (entity->alternates_weapons != 0) entity->weapon = static_cast<i8>(entity->weapon ^ 1);
    }
    // Without a target the burst's frames pass all the same, with nothing fired.
    entity->weapon_cooldown = weapon->cooldown;
  }
}

namespace {

// The changeover.
constexpr EntityState kChangeoverState{0x185748};
constexpr i32 kWaitingAnimation = 24;
constexpr i32 kLoops = 1;
constexpr i32 kFirstFrameRow = 12;
constexpr i8 kWaiting = 0;
constexpr i8 kOpening = 1;
constexpr i8 kChangedOver = 3;
constexpr i32 kOpeningChannel = 1;
constexpr i32 kOpeningChannels = 2;  // the mask of channel 1
constexpr i32 kOpeningPartsAnimation = 25;
constexpr i32 kOpeningAnimation = 16;
constexpr i32 kThirdLastRow = 10;
constexpr i32 kSecondLastRow = 11;
constexpr u16 kWalkingType = 6;
constexpr u32 kNewSpawnParameters = 0xC00;

i32 SoundArguments(u8 volume, u8 priority) { return volume | (priority << 16); }

// The first frame of the state starts the held sound, unless one is held already, and the
// first-frame effect.
void StartChangeoverWait(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                         Ptr<SpawnParameters> spawn) {
  if (entity->held_sound >= kNoSoundSlot && spawn->held_sound != 0 &&
      spawn->held_sound_volume != 0) {
    entity->held_sound = static_cast<u8>(PlaySoundEffectAtHeld(
        spawn->held_sound, SoundArguments(spawn->held_sound_volume, spawn->held_sound_priority),
        &object->position, spawn->held_sound_range));
  }
  const i16 effect = spawn->attached_effect;
  if (effect > 0) {
    entity->effects[0] = static_cast<i16>(SpawnEntityEffectId(entity, effect, kFirstFrameRow));
  }
}

void StartChangeoverOpening(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                            Ptr<SpawnParameters> spawn) {
  StopSoundSlot(entity->held_sound, 0);
  entity->held_sound = static_cast<u8>(kNoSoundSlot);
  PlaySoundEffectAt(spawn->opening_sound,
                    SoundArguments(spawn->opening_sound_volume, spawn->opening_sound_priority),
                    &object->position, spawn->opening_sound_range);
  const u16 parts = object->part_count;
  SetPartAnimationMask(object, parts - 2, kOpeningChannels);
  SetPartAnimationMask(object, parts - 3, kOpeningChannels);
  PlayAnimationMasked(object, kOpeningChannels, kOpeningPartsAnimation, 0, 0);
  PlayAnimation(object, kOpeningAnimation, -1, 0);
  entity->action_mode = kOpening;
}

// Once the opening's animation has ended the two opened parts are left out, and the entity
// becomes a walking machine with the mission's common spawn parameters.
void StepChangeoverOpening(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                           Ptr<SpawnParameters> spawn) {
  const i16 effect = spawn->second_effect;
  const u16 parts = object->part_count;
  if (effect >= 1) {
    SpawnKeyFrameEffects(entity, object, parts - 3, kThirdLastRow, effect);
    SpawnKeyFrameEffects(entity, object, parts - 2, kSecondLastRow, spawn->second_effect);
  }
  if (IsChannelAnimationFinished(object, kOpeningChannel) == 0) return;
  const Ptr<ModelPart> part_array = object->parts;
  part_array[parts - 2]->left_out = 1;
  part_array[parts - 3]->left_out = 1;
  const i16 opened = spawn->second_effect;
  if (opened > 0) {
    SpawnEntityEffectId(entity, opened, kThirdLastRow);
    SpawnEntityEffectId(entity, spawn->second_effect, kSecondLastRow);
  }
  const Ptr<u8> common = CommonMissionTable.Load().As<u8>();
  const Ptr<SpawnParameters> walking = (common + kNewSpawnParameters).As<SpawnParameters>();
  object->spawn_parameters = walking;
  entity->type = kWalkingType;
  // The low half of the new most hit points.
  entity->hit_points = *(&walking->most_hit_points).As<u16>();
  InitWalkingMachine(entity, object);
  entity->action_mode = kChangedOver;
}

}  // namespace

void InitChangeoverKind::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  SetObjectState(entity, kChangeoverState);
  SetAnimationAllParts(object, kWaitingAnimation, kLoops);
  entity->unk138 = object->spawn_parameters.Load()->climb_speed_limit;
}

void ChangeoverState::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if (entity->state_timer == 0) StartChangeoverWait(entity, object, spawn);
  const i8 phase = entity->action_mode;
  if (phase == kWaiting) {
    if (object->position->y > spawn->height_above_target) {
      StartChangeoverOpening(entity, object, spawn);
    }
  } else if (phase == kOpening) {
    StepChangeoverOpening(entity, object, spawn);
  }
}

// The first and the last key are never looked at; every inner key on the part's frame whose
// value is below the threshold spawns the effect.
i32 SpawnKeyFrameEffects::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, i32 part,
                               i32 row, i32 effect) {
  const Ptr<ModelPart> posed = object->parts.Load() + part;
  const u8 animation = posed->channel_animation;
  const Ptr<AnimationTrack> track = object->animation.Load()->track_table[animation].Load() + part;
  const u16 keys = track->key_count;
  if (keys < 3) return 0;
  const Ptr<AnimationKey> key_array = track->keys;
  for (u32 i = 1; i < static_cast<u32>(keys - 1); ++i) {
    const Ptr<AnimationKey> key = key_array + i;
    if (key->frame == posed->channel_frame && KeyFrameThreshold > key->effect_value) {
      SpawnEntityEffectId(entity, effect, row);
    }
  }
  return 0;
}

namespace {

// The player gunner.
constexpr EntityState kPlayerGunnerState{0x185A80};
constexpr i32 kGunnerEffect = 198;
constexpr i32 kGunnerEffectRows = 0x14;
constexpr u32 kGunnerEffectInterval = 3;

}  // namespace

void InitPlayerGunnerKind::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord>) {
  SetObjectState(entity, kPlayerGunnerState);
}

// Its target is the first player's machine on every frame; its heading turns by a rate that
// only dies away, and its effect repeats on every third frame on one of four rows.
void PlayerGunnerState::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  using namespace entity_angles;
  const Ptr<ObjectRecord> player = PlayerRecords[0]->object;
  entity->chosen_target = player;
  entity->locked_target = player;
  Local<u8[kSituationBytes]> block;
  const Ptr<EntitySituation> situation = Ptr<u8>(&block[0]).As<EntitySituation>();
  BuildEntitySituation(entity, situation, player);
  if ((entity->flag_bits & kAttackFlag) != 0) {
    SelectEntityWeapon(entity, object->spawn_parameters, situation);
    RequestObjectFire(entity, object, situation);
  }
  F32 heading = object->angles->y + entity->yaw_rate;
  heading = WrapDown(heading, GunnerHeadingUpper, GunnerHeadingUpperWrap);
  heading = WrapUp(heading, GunnerHeadingLower, GunnerHeadingLowerWrap);
  object->angles->y = heading;
  F32 yaw = heading + GunnerYawOffset;
  if (yaw > GunnerYawOffset) yaw = yaw - GunnerYawWrap;
  entity->yaw = yaw;
  entity->yaw_rate = entity->yaw_rate * GunnerTurnDamping;
  StepEntityAim(entity, object, GunnerAimAcceleration, GunnerAimRateLimit, GunnerAimDecay);
  FireEntityWeapon(entity, object, entity->chosen_target, nullptr, entity->requests & kFire);
  const u32 frame = BattleFrameCounter;
  if (frame % kGunnerEffectInterval == 0) {
    SpawnEntityEffectId(entity, kGunnerEffect, kGunnerEffectRows | ((frame >> 1) & 3));
  }
}

}  // namespace lifted
