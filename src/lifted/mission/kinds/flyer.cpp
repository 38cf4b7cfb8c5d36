// The multi-part flyer: its parts are objects of their own, and losing them takes its weapons'
// mounts, its linked entities and at last the flyer itself.
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/model.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

using MessageRoutine = Fn<i32(Ptr<ObjectRecord>, i32, Ptr<void>)>;
constexpr Fn<void(Ptr<EntityRecord>)> kEndObjectAttachedEffects{0x1819A0};

constexpr i32 kFirstPairSlot = 16;
constexpr i32 kSecondPairSlot = 18;
constexpr i32 kEntryEffectSlot = 10;
constexpr i32 kPosedPart = 1;
constexpr u8 kPosedByCode = 1;
constexpr i32 kWeapons = 4;
constexpr u8 kNoHeldSound = 79;  // a slot above it is none

// The mission in which the flyer starts with parts already lost.
constexpr i32 kDamagedStartMission = 34;
constexpr u8 kWeapon0Excluded = 0x04;
constexpr u8 kWeapon1Excluded = 0x08;
constexpr u8 kWeapon2Excluded = 0x10;

// The ways of losing a part: their bits of parts_lost.
constexpr u32 kLostSelf = 0x01;
constexpr u32 kLostWeapon0First = 0x02;
constexpr u32 kLostWeapon0Last = 0x04;
constexpr u32 kLostWeapon1First = 0x08;
constexpr u32 kLostWeapon1Last = 0x10;
constexpr u32 kLostLinkA = 0x20;
constexpr u32 kLostLinkB = 0x40;
constexpr u32 kDamagedStartLosses = kLostWeapon0Last | kLostWeapon1Last | kLostLinkA | kLostLinkB;

// The cases of the role table.
constexpr i32 kFirstRole = 2;
constexpr u32 kSelfDestructionCase = 0x186434;
constexpr u32 kWeapon0FirstMountCase = 0x186550;
constexpr u32 kWeapon0LastMountCase = 0x186594;
constexpr u32 kWeapon1FirstMountCase = 0x1865CC;
constexpr u32 kWeapon1LastMountCase = 0x186610;
constexpr u32 kLinkACase = 0x186648;
constexpr u32 kLinkBCase = 0x186668;
constexpr u32 kNoLossCase = 0x186698;

constexpr i8 kEntityObject = 3;
constexpr i32 kDestroyedMessage = 3;
constexpr i32 kDamagedMessage = 4;
constexpr i32 kNotForMe = 3;
constexpr i32 kLeftAlone = 4;
constexpr u32 kRoleShift = 10;

constexpr u8 kMovingThisFrame = 0x01;  // of the feedback byte
constexpr i32 kDeathAnimation = 28;    // or the one after it
constexpr i32 kDeathBlend = 30;
constexpr u16 kPlayerSide = 2;
constexpr u16 kHitByPlayer = 0x0001;  // of the machine's status
constexpr u16 kAlerts = 0x0080;       // of the damage flags
constexpr u8 kAlertFrames = 100;

// A weapon loses a mount; with none left it is no longer chosen.
void LoseMount(Ptr<EntityRecord> entity, u32 loss, i32 weapon, bool first, u8 excluded) {
  if ((entity->parts_lost & loss) != 0) return;
  entity->parts_lost = entity->parts_lost | loss;
  if (first) entity->first_mounts[weapon] = static_cast<u8>(entity->first_mounts[weapon] + 1);
  const u8 left = static_cast<u8>(entity->mount_counts[weapon] - 1);
  entity->mount_counts[weapon] = left;
  if (left != 0) return;
  entity->weapon_flags = entity->weapon_flags | excluded;
}

// A linked entity is let go; with both gone the third weapon is no longer chosen.
void LoseLink(Ptr<EntityRecord> entity, u32 loss, u32 other, i32 link) {
  if ((entity->parts_lost & loss) != 0) return;
  entity->linked_parts[link] = nullptr;
  const u32 lost = entity->parts_lost | loss;
  entity->parts_lost = lost;
  if ((lost & other) != 0) entity->weapon_flags = entity->weapon_flags | kWeapon2Excluded;
}

// The flyer destroys itself, once.
void DestroySelf(Ptr<EntityRecord> entity) {
  if ((entity->parts_lost & kLostSelf) != 0) return;
  entity->parts_lost = entity->parts_lost | kLostSelf;
  if ((entity->life_flags & kDyingOrDead) != 0) return;
  const Ptr<ObjectRecord> object = entity->object;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  const i16 cause = spawn->destruction_mode;
  if ((object->flags & kObjectFinished) != 0) return;
  EndEntityWeaponMotion(entity);
  entity->feedback_flags = entity->feedback_flags & ~kMovingThisFrame;
  StepMissionEntity(entity, object);
  entity->life_flags = entity->life_flags | EntityRecord::kDying;
  SetObjectState(entity, EntityTypeStateTable[entity->type]->death);
  entity->destruction_countdown = static_cast<u16>(cause);
  if (cause > 0) {
    const i32 first = entity->destruction_countdown;
    const bool single = (spawn->options & kSinglePairEffect) != 0;
    SpawnObjectEffectPair(object, first, single ? -1 : first,
                          F32::FromBits(RunningContext().fpr[12]));
    // As the game has it, the death animation plays whether or not the type has a death state.
    if (entity->state_handler) entity->hit_points = 0;
    const i32 draw = RandomNext();
    PlayAnimation(object, kDeathAnimation + ((draw >> 14) & 1), kDeathBlend, 0);
  }
  entity->hit_points = 0;
}

}  // namespace

// Aims at the first player's machine unless a target was given, and takes its weapons' mounts
// from the packed bytes of its weapon entries.
void InitMultiPartFlyer::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if (!entity->chosen_target) entity->chosen_target = PlayerRecords[0]->object;
  object->event_routine = MessageRoutine(MultiPartFlyerObjectEvent.pc);
  if (spawn->attached_effect >= 1) {
    entity->effects[0] =
        static_cast<i16>(SpawnEntityEffectId(entity, spawn->attached_effect, kFirstPairSlot));
    entity->effects[1] =
        static_cast<i16>(SpawnEntityEffectId(entity, spawn->attached_effect, kFirstPairSlot + 1));
  }
  if (spawn->second_effect >= 1) {
    entity->effects[2] =
        static_cast<i16>(SpawnEntityEffectId(entity, spawn->second_effect, kSecondPairSlot));
    entity->effects[3] =
        static_cast<i16>(SpawnEntityEffectId(entity, spawn->second_effect, kSecondPairSlot + 1));
  }
  InitMissionObject(entity, object);
  const Ptr<ModelPart> parts = object->parts;
  entity->finaliser = kEndObjectAttachedEffects;
  entity->drive_routine = EntityRoutine(StepSequencedFlight.pc);
  parts[kPosedPart]->animation_locked = kPosedByCode;
  for (i32 i = 0; i < kWeapons; ++i) {
    const u8 mounts = object->spawn_parameters.Load()->weapons[i]->muzzle;
    entity->mount_counts[i] = static_cast<u8>(mounts >> 4);
    entity->first_mounts[i] = static_cast<u8>(mounts & 0x0F);
  }
  const u8 first_link = spawn->linked_entities[0];
  if (first_link != 0) entity->linked_parts[0] = GetMissionEntity(first_link);
  const u8 second_link = spawn->linked_entities[1];
  if (second_link != 0) entity->linked_parts[1] = GetMissionEntity(second_link);
  SetObjectState(entity, EntityState(MultiPartFlyerMainState.pc));
  if (MissionNumber == kDamagedStartMission) {
    entity->mount_counts[0] = static_cast<u8>(entity->mount_counts[0] - 1);
    entity->mount_counts[1] = static_cast<u8>(entity->mount_counts[1] - 1);
    entity->weapon_flags = entity->weapon_flags | kWeapon2Excluded;
    entity->parts_lost = entity->parts_lost | kDamagedStartLosses;
  }
}

u32 MultiPartFlyerMainState::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if (entity->state_timer == 0 && spawn->second_pair_effect >= 1) {
    entity->more_effects[0] =
        static_cast<i16>(SpawnEntityEffectId(entity, spawn->second_pair_effect, kEntryEffectSlot));
  }
  if (entity->held_sound > kNoHeldSound && spawn->drive_sound != 0) {
    const u8 low = spawn->drive_sound_volume;
    if (low != 0) {
      const i32 parameter = spawn->drive_sound_priority << 16 | low;
      entity->held_sound = static_cast<u8>(PlaySoundEffectAtHeld(
          spawn->drive_sound, parameter, object->position, spawn->drive_sound_range));
    }
  }
  if ((entity->flag_bits & kAttackFlag) != 0 && entity->attack_routine) {
    entity->attack_routine(entity, object);
  }
  TrackAimObject(entity, object, FlyerAimWindowAngleScale, Subtraction::kVu0);
  if (entity->drive_routine) entity->drive_routine(entity, object);
  UpdateWeaponPartMotion(entity, object);
  const u16 requests = entity->requests;
  entity->requests = 0;
  entity->previous_requests = requests;
  return requests;
}

i32 MultiPartFlyerObjectEvent::Body(Ptr<ObjectRecord> object, i32 event, Ptr<ObjectRecord> part,
                                    Ptr<DamageRecord> damage) {
  if (object->kind != kEntityObject) return kNotForMe;
  const Ptr<EntityRecord> entity = object->entity;
  const u8 ended = entity->life_flags & kDyingOrDead;
  if (ended != 0) return ended;
  if ((object->flags & kObjectFinished) != 0) return kLeftAlone;
  if (event == kDestroyedMessage) {
    MultiPartFlyerPartLost(entity, part);
    return 0;
  }
  if (event == kDamagedMessage) return NotePartHit(entity, part, damage);
  return kLeftAlone;
}

// Each way of losing a part counts once; which role loses what is the role table's.
void MultiPartFlyerPartLost::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> part) {
  const u16 link = part->info.Load()->mount_link;
  if (link == 0) return;
  const u32 row = static_cast<u32>((link >> kRoleShift) - kFirstRole);
  if (row >= kRoles) return;
  const u32 word = PartRoleCases[row];
  switch (word) {
    case kSelfDestructionCase: return DestroySelf(entity);
    case kWeapon0FirstMountCase:
      return LoseMount(entity, kLostWeapon0First, 0, true, kWeapon0Excluded);
    case kWeapon0LastMountCase:
      return LoseMount(entity, kLostWeapon0Last, 0, false, kWeapon0Excluded);
    case kWeapon1FirstMountCase:
      return LoseMount(entity, kLostWeapon1First, 1, true, kWeapon1Excluded);
    case kWeapon1LastMountCase:
      return LoseMount(entity, kLostWeapon1Last, 1, false, kWeapon1Excluded);
    case kLinkACase: return LoseLink(entity, kLostLinkA, kLostLinkB, 0);
    case kLinkBCase: return LoseLink(entity, kLostLinkB, kLostLinkA, 1);
    case kNoLossCase: return;
    default: return Self.JumpTo(word, entity, part);
  }
}

// A player's hit on a linked part is marked on the player's machine; a hit that alerts starts
// the flyer's alert countdown unless it is kept.
i32 NotePartHit::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> part, Ptr<DamageRecord> damage) {
  if (part->info.Load()->mount_link == 0) return 0;
  if (part->attacker_kind == kPlayerSide) {
    const Ptr<MachineRecord> machine = PlayerRecords[part->attacker];
    machine->status = machine->status | kHitByPlayer;
  }
  if ((damage->flags & kAlerts) == 0) return 0;
  if ((entity->flag_bits & kFlinchProofBit) == 0) entity->flinch = kAlertFrames;
  return kAlertFrames;
}

}  // namespace lifted
