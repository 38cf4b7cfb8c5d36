// The frame of one mission entity: its snapshot, its state and per-frame routines, two effect
// countdowns, and the way of a dying entity to its removal or its wreck.
#include "lifted/flow/results/ledger.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

// Advances one mission entity by a frame. The position and target distance are recorded first,
// then the state handler runs, then the effect countdowns, the motion and animation routines, the
// state timer, the dying countdown and the area check. Because the handler comes early, a timer or
// a dying flag that it sets already counts in the same frame. When dying ends, the entity is
// either removed with its linked parts or kept as a wreck, and both ways add to the removal count
// and the attacker's tally.
constexpr u16 kWreckSides = 0x5001;
constexpr i16 kLongestState = 0x7FFF;

// Dying, not yet removed and not left as a wreck.
constexpr u64 kDyingMask = u64{1} << 62 | EntityRecord::kDead | EntityRecord::kDying;
// Compared for equality after masking, so the dead bit or bit 62 ends the countdown even while the
// dying bit is still set.
constexpr u64 kDyingOnly = EntityRecord::kDying;

// The countdown ran out: the entity is removed, or its object stays as a wreck.
void EndOfDying(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, u64 flags) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if ((spawn->options & SpawnParameters::kStaysAsWreck) != 0) {
    entity->flag_bits = flags | kLeftAsWreck;
    object->unk8E = object->unk8E | kWreckSides;
    entity->flag_bits = entity->flag_bits | kWreckFinished;
  } else {
    if ((entity->life_flags & EntityRecord::kDead) == 0) {
      const Fn<void(Ptr<EntityRecord>, u64)> finaliser(entity->finaliser.Load().pc);
      if (finaliser) finaliser(entity, flags);
    }
    // Read after the finaliser has run, so that any change it made to these bits is kept.
    const u8 life = entity->life_flags;
    const Ptr<EntityRecord> first = entity->linked_parts[0];
    entity->life_flags = life | EntityRecord::kDead;
    if (first) DestroyMissionEntity(first, 0);
    const Ptr<EntityRecord> second = entity->linked_parts[1];
    if (second) DestroyMissionEntity(second, 0);
  }
  StopSoundSlot(entity->held_sound, 0);
  entity->held_sound = kNoSoundSlot;
  RemovedEntityCount = RemovedEntityCount + 1;
  const i32 side = LastAttackerPlayer(entity->object);
  const Ptr<u8> tally = &ObjectTally->pool2[side][entity->object.Load()->model_id];
  *tally = static_cast<u8>(*tally + 1);
}

}  // namespace

i32 TickMissionEntity::Body(Ptr<EntityRecord> entity) {
  // Remembered for the test before the state timer: if a routine replaces the handler during this
  // tick, the timer is not advanced for the new state.
  const EntityState handler = entity->state_handler;
  const Ptr<ObjectRecord> object = entity->object;
  if ((entity->flag_bits & kResetMark) != 0) {
    object->flags = object->flags & ~kObjectFinished;
    entity->flag_bits = entity->flag_bits & ~kResetMark;
  }
  MoveQuad(entity->tick_position, object->position);
  const Ptr<ObjectRecord> target = entity->chosen_target;
  // Measured before the handler runs, so a target chosen in this frame gets its distance in the
  // next one. Without a target the old distance stays.
  if (target) entity->target_distance = DistanceXZ(object->position, target->position);
  if ((entity->flag_bits & kStateEnabled) != 0 && entity->state_handler) {
    const EntityRoutine state(entity->state_handler.Load().pc);
    state(entity, entity->object);
  }
  const u16 effect238 = entity->stun_timer;
  if (effect238 != 0) {
    entity->stun_timer = static_cast<u16>(effect238 - 1);
    SpawnEffectId238ForObject(entity->object);
  }
  const u8 effect219 = entity->flinch;
  if (effect219 != 0) {
    entity->flinch = static_cast<u8>(effect219 - 1);
    SpawnEffectId219ForObject(entity->object);
  }
  const EntityRoutine per_frame = entity->motion_routine;
  if (per_frame) per_frame(entity, entity->object);
  const Fn<void(Ptr<ObjectRecord>)> flagged = entity->animation_routine;
  // The flags are read again here, so a routine that clears the enable bit earlier in the tick
  // also stops the animation. The motion routine does not depend on that bit.
  if (flagged && (entity->flag_bits & kStateEnabled) != 0) flagged(entity->object);
  if (entity->state_handler == handler) {
    const i16 timer = entity->state_timer;
    // The timer stays at 0x7FFF once it gets there instead of wrapping to a negative value.
    if (timer != kLongestState) entity->state_timer = static_cast<i16>(timer + 1);
  }
  const u64 flags = entity->flag_bits;
  if ((flags & kDyingMask) == kDyingOnly) {
    // A countdown of 2 goes to 1, then to 0, and the third tick ends the dying.
    const u16 countdown = entity->destruction_countdown;
    if (countdown != 0) {
      entity->destruction_countdown = static_cast<u16>(countdown - 1);
    } else {
      EndOfDying(entity, object, flags);
    }
  }
  i32 result = 0;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if ((spawn->options & SpawnParameters::kDestroyedOutsideArea) != 0 &&
      IsEntityOutsideArea(entity) != 0) {
    result = DestroyMissionEntity(entity, spawn->destruction_mode);
  }
  // KeepEntityTarget, called from a state handler, reads these to turn on an attacker, so they
  // must last until the handler has run.
  entity->largest_damage_source = 0;
  entity->largest_damage = 0;
  return result;
}

}  // namespace lifted
