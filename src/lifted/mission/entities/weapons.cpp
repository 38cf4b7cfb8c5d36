// The bursts of an entity's weapons: a countdown shared by its slots, a volley whenever the
// countdown meets the slot's interval, and a cooldown once the burst is over.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/render/animation/routines.h"

namespace lifted {

namespace {

// Steps the burst of the entity's current weapon slot by one call and spawns the effects of each
// volley. An idle slot starts a burst on request by setting a countdown, and the countdown then
// runs without further requests. On the calls where a volley is due, the weapon kind picks a
// handler that decides the aim, the muzzles and the number of spawns. The end of the burst loads
// the cooldown, which holds back the next start. The countdown, the cooldown and the volley count
// live in the entity, not per slot, so a change of slot carries them over.
constexpr u32 kWeaponSlots = 5;
constexpr u8 kVolleyFired = 0x04;
constexpr u8 kFeedbackOn = 0x01;

// The weapon kinds that fire only in one action mode.
struct KindGate {
  u32 kind;
  i8 mode;
};
// A kind that is not listed starts in any mode. The mode is tested only when a burst starts, so a
// later change of mode does not stop a running one.
constexpr KindGate kGates[] = {{2, 11}, {6, 21}, {9, 21}, {10, 24}, {11, 26}};

// The handlers of the weapon-kind table. Two of them may be entered one instruction later.
constexpr u32 kAimedVolley = 0x180EF0;
constexpr u32 kTargetVolley = 0x181120;
constexpr u32 kPairedVolley = 0x181170;
constexpr u32 kPairedVolleyLater = 0x181174;
constexpr u32 kCyclingVolley = 0x1811F0;
constexpr u32 kCyclingVolleyLater = 0x1811F4;
constexpr u32 kTableKinds = 10;
constexpr u32 kSelfDestroying = 5;
constexpr u8 kSpawnVariants = 6;

constexpr i32 kDeathAnimation = 28;
constexpr i32 kDeathBlend = 30;

// What the volley handlers share. A null target makes the aimed volley fire along the entity's own
// aim, while the other handlers spawn nothing.
struct Shot {
  Ptr<EntityRecord> entity;
  i32 row, effect, muzzle, count;
  Ptr<ObjectRecord> target;
  Ptr<void> data;
};

void AimedVolley(const Shot& shot, Ptr<ObjectRecord> object, Ptr<Vec4> motion, i32 passes) {
  using namespace vu0;
  Local<Vec4> aim;
  if (!shot.target) {
    GetObjectCenter(aim, object);
    Load(vf16, aim);
    Load(vf17, shot.entity->aim_direction);
    // The point lies WeaponAimDistance along the aim direction from the object's centre. Only x, y
    // and z are changed, so w stays that of the centre.
    I = WeaponAimDistance;
    vf17.xyz = vf17 * I;
    vf16.xyz = vf16 + vf17;
    Store(aim, vf16);
  } else if (!motion) {
    GetObjectCenter(aim, shot.target);
  } else {
    // The lead depends on how fast this effect's shot flies, so the speed comes from the effect's
    // own definition.
    const F32 speed = DefinitionRecords.Load().As<EffectDefinition>()[shot.effect]->shot_speed;
    Local<Vec4> target, shooter;
    GetObjectCenter(target, shot.target);
    GetObjectCenter(shooter, object);
    PredictIntercept(aim, nullptr, target, motion, shooter, passes, speed);
  }
  for (i32 n = 0, muzzle = shot.muzzle; n < shot.count; ++n, ++muzzle) {
    LoopHead();
    SpawnEntityEffectInGroup(shot.entity, shot.row, shot.effect, muzzle, aim, nullptr, shot.data);
  }
}

void TargetVolley(const Shot& shot) {
  if (!shot.target) return;
  // Each volley starts one muzzle further on. With a first muzzle of 4 and a count of 2, the first
  // volley uses 4 and 5, the second 5 and 6.
  i32 muzzle = shot.muzzle + shot.entity->volleys_in_burst;
  for (i32 n = 0; n < shot.count; ++n, ++muzzle) {
    LoopHead();
    SpawnEntityEffectInGroup(shot.entity, shot.row, shot.effect, muzzle, nullptr, shot.target,
                             shot.data);
  }
}

// Both linked parts fire from the same muzzle index.
void PairedVolley(const Shot& shot) {
  if (!shot.target) return;
  i32 muzzle = shot.muzzle + shot.entity->volleys_in_burst;
  for (i32 n = 0; n < shot.count; ++n, ++muzzle) {
    LoopHead();
    for (i32 side = 0; side < 2; ++side) {
      const Ptr<EntityRecord> part = shot.entity->linked_parts[side];
      if (part) {
        // The part's index replaces the shot's row, which is what tells the two sides apart. With
        // both parts present, a count of 2 makes four spawns.
        SpawnEntityEffectInGroup(shot.entity, part->index, shot.effect, muzzle, nullptr,
                                 shot.target, shot.data);
      }
    }
  }
}

// Each shot takes the next of six spawn variants.
void CyclingVolley(const Shot& shot) {
  if (!shot.target) return;
  for (i32 n = 0, muzzle = shot.muzzle; n < shot.count; ++n, ++muzzle) {
    LoopHead();
    // The variant carries on across volleys and bursts because it is kept in the entity. After 5
    // the stored value becomes 6 and is then reduced to 0, while this shot still uses 5.
    const u8 variant = shot.entity->spawn_variant;
    shot.entity->spawn_variant = static_cast<u8>(variant + 1);
    // The spawn call takes no variant argument, so the variant has to be set before it.
    SetSpawnVariant(variant);
    shot.entity->spawn_variant = static_cast<u8>(shot.entity->spawn_variant % kSpawnVariants);
    SpawnEntityEffectInGroup(shot.entity, shot.row, shot.effect, muzzle, nullptr, shot.target,
                             shot.data);
  }
}

// The weapon blows its carrier up after the volley, as a destruction would.
void DestroyAfterVolley(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const i16 mode = object->spawn_parameters->destruction_mode;
  // An entity that is already dying, dead or finished is left alone, so its countdown is not
  // started again.
  if ((entity->life_flags & kDyingOrDead) != 0) return;
  if ((entity->object.Load()->flags & kObjectFinished) != 0) return;
  EndEntityWeaponMotion(entity);
  entity->feedback_flags = entity->feedback_flags & ~kFeedbackOn;
  StepMissionEntity(entity, entity->object);
  entity->life_flags = entity->life_flags | EntityRecord::kDying;
  SetObjectState(entity, EntityTypeStateTable[entity->type]->death);
  // TickMissionEntity counts this down once the dying bit is set, so the destruction mode is also
  // the delay in frames before the removal or the wreck.
  entity->destruction_countdown = static_cast<u16>(mode);
  if (mode > 0) {
    const Ptr<ObjectRecord> own = entity->object;
    const bool single = (own->spawn_parameters->options & kSinglePairEffect) != 0;
    SpawnObjectEffectPair(own, mode, single ? -1 : mode, 0.0f);
  }
  if (entity->state_handler) {
    entity->hit_points = 0;
    return;
  }
  const i32 draw = RandomNext();
  // Reached only when no state handler is there to run the death. The draw adds 0 or 1, which
  // gives animation 28 or 29.
  PlayAnimation(entity->object, kDeathAnimation + (Rem(draw, 32768) >> 14), kDeathBlend, 0);
  entity->hit_points = 0;
}

}  // namespace

i32 StepWeaponBurst::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                          Ptr<ObjectRecord> target, Ptr<Vec4> motion, u32 kind, i32 row, i32 muzzle,
                          i32 count, i32 effect, i32 cooldown, i32 passes, Ptr<void> data,
                          i32 start) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  // The cast turns a negative slot into a large number, for example -1 into 255, so the one
  // comparison below rejects both ends.
  const u32 slot = static_cast<u8>(entity->weapon.Load());
  if (slot >= kWeaponSlots) return 0;
  // Slot 0 is tested by bit 2 and slot 4 by bit 6. A set bit drops a running burst and its
  // cooldown at once.
  if ((entity->weapon_flags & 1 << (slot + 2)) != 0) {
    entity->burst_countdown = 0;
    entity->weapon_cooldown = 0;
    return 0;
  }
  const Ptr<BurstSpec> burst = &spawn->bursts[slot];
  u16 countdown;
  if (entity->weapon_cooldown != 0) {
    entity->weapon_cooldown = static_cast<u16>(entity->weapon_cooldown - 1);
    // A start request is not looked at while the cooldown runs, not even on the call that brings
    // it to 0.
    countdown = entity->burst_countdown;
  } else if (entity->burst_countdown != 0) {
    countdown = entity->burst_countdown;
  } else if (start == 0) {
    countdown = 0;
  } else {
    for (const KindGate& gate : kGates) {
      if (kind == gate.kind && entity->action_mode != gate.mode) return 0;
    }
    u32 length = 1;
    if (burst->both_counts != 0 && burst->interval != 0) {
      const i32 base = burst->counts[0];
      const i32 other = burst->counts[1];
      // With counts 2 and 4 the spread is 3, so the extra is 0 to 2. At an interval of 5 the burst
      // then lasts 10, 15 or 20 calls, for 2, 3 or 4 volleys.
      const i32 spread = (base > other ? base - other : other - base) + 1;
      const i32 draw = RandomNext();
      const i32 extra = Rem(draw, spread * 16384) >> 14;
      length = static_cast<u32>(burst->interval) * static_cast<u32>(base + extra);
    }
    entity->burst_countdown = static_cast<u16>(length);
    entity->volleys_in_burst = 0;
    countdown = entity->burst_countdown;
  }
  if (countdown == 0) {
    entity->feedback_flags = entity->feedback_flags & ~kVolleyFired;
    return 0;
  }
  const u16 interval = burst->interval;
  // The length is a multiple of the interval, so the first volley comes on the starting call: 10
  // calls at interval 5 fire at 10 and at 5. Testing for 0 first avoids a remainder by zero.
  const bool fire = interval == 0 || entity->burst_countdown % interval == 0;
  if (fire) {
    const Shot shot{entity, row, effect, muzzle, count, target, data};
    // Kinds past the end of the table must not index it, and they use the aimed volley.
    const u32 handler = kind < kTableKinds ? WeaponKindHandlers[kind].Load() : kAimedVolley;
    switch (handler) {
      case kAimedVolley:
        AimedVolley(shot, object, motion, passes);
        if (kind == kSelfDestroying) {
          DestroyAfterVolley(entity, object);
          // The carrier is going, so the volley count and the countdown are left as they are.
          return 0;
        }
        break;
      case kTargetVolley: TargetVolley(shot); break;
      case kPairedVolley:
      case kPairedVolleyLater: PairedVolley(shot); break;
      case kCyclingVolley:
      case kCyclingVolleyLater: CyclingVolley(shot); break;
      default:
        // An address without a case here takes over the whole call, and its result is returned
        // without the steps below.
        return Self.JumpTo(handler, entity, object, target, motion, kind, row, muzzle, count,
                           effect, cooldown, passes, data, start);
    }
    // Counted even when a handler spawned nothing for want of a target, so the burst runs its full
    // length either way.
    entity->volleys_in_burst = static_cast<u8>(entity->volleys_in_burst + 1);
    entity->feedback_flags = entity->feedback_flags | kVolleyFired;
  } else {
    entity->feedback_flags = entity->feedback_flags & ~kVolleyFired;
  }
  const u16 left = static_cast<u16>(entity->burst_countdown - 1);
  entity->burst_countdown = left;
  if (left != 0) return 0;
  // Returning 1 marks the single call that completes a burst. With a cooldown of 3, the next three
  // calls count it down and the fourth can start again.
  entity->weapon_cooldown = static_cast<u16>(cooldown);
  return 1;
}

}  // namespace lifted
