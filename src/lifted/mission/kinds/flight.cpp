// Helpers of the kinds that fly: the animation of a weapon mode, firing a weapon from the mounts
// on the kind's parts, a spinning dive, and the think routine of two actions.
#include "lifted/effects/records/records.h"
#include "lifted/effects/records/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"

namespace lifted {

namespace {

constexpr u8 kSecondSide = 0x02;  // of the weapon flags
constexpr u8 kLastWeapon = 4;
constexpr u8 kSplitWeapon = 2;  // fires one mount, on either side
constexpr i32 kFlightActions = 2;
constexpr u16 kAhead = 0x0010;

Ptr<StateEntry> WeaponModeRow(i8 mode, bool second_side) {
  switch (mode) {
    case 0: return &WeaponModeAnimations[0];
    case 20: return &WeaponModeAnimations[second_side ? 3 : 1];
    case 22: return &WeaponModeAnimations[second_side ? 4 : 2];
    default: return nullptr;
  }
}

void MarkAttachedEffect(i16 id, i32 word) {
  if (id > 0) EffectRecordsByTag[id]->type_word = word;
}

F32 StepDownWhileAbove(F32 value, F32 bound, F32 step) {
  while (value > bound) {
    LoopHead();
    const F32 next = value - step;
    if (next == value) break;  // a step that cannot move it would never end
    value = next;
  }
  return value;
}

F32 StepUpWhileBelow(F32 value, F32 bound, F32 step) {
  while (value < bound) {
    LoopHead();
    const F32 next = value + step;
    if (next == value) break;
    value = next;
  }
  return value;
}

}  // namespace

// Only a change of the mode or the direction since the step began starts the mode's animation.
void PlayWeaponModeAnimation::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                                   i32 mode_before, i32 direction_before) {
  const i8 mode = entity->action_mode;
  if (mode == mode_before && entity->move_direction == direction_before) return;
  const Ptr<StateEntry> row = WeaponModeRow(mode, (entity->weapon_flags & kSecondSide) != 0);
  if (!row) return;
  const StateEntry::ModeRoutine routine(row->routine);
  if (routine.pc == 0) return;
  routine(object, row->first, row->second, row->third, row);
}

// The mounts come from the kind's own bytes; the split weapon fires one, from its first mount or
// from half way along, by side. The bytes of the fifth weapon are those that follow the tables.
i32 FireWeaponEntry::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                          Ptr<ObjectRecord> target, Ptr<Vec4> motion, i32 start) {
  const u8 weapon = static_cast<u8>(entity->weapon.Load());
  if (weapon > kLastWeapon) return 0;
  const Ptr<WeaponEntry> entry = object->spawn_parameters.Load()->weapons + weapon;
  const Ptr<i8> firsts = Ptr<u8>(entity->first_mounts).As<i8>();
  const Ptr<i8> counts = Ptr<u8>(entity->mount_counts).As<i8>();
  i32 first;
  i32 count;
  if (weapon == kSplitWeapon) {
    first = firsts[kSplitWeapon];
    if ((entity->weapon_flags & kSecondSide) != 0) first += counts[kSplitWeapon] >> 1;
    count = 1;
  } else {
    count = counts[weapon];
    first = firsts[weapon];
  }
  return StepWeaponBurst(entity, object, target, motion, entry->kind, entity->index, first, count,
                         entry->weapon, entry->cooldown, 7 - (entry->aim >> 5),
                         Ptr<void>(entry->data), start);
}

// Its first frame stops it and starts the effect it was given; then it drives ahead, noses over
// to a limit, falls ever faster to a limit and spins.
void StepSpinningDrive::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const i16 timer = entity->state_timer;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if (timer == 0) {
    const i16 effect = entity->more_effects[0];
    entity->velocity->w = 1.0f;
    entity->velocity->x = 0.0f;
    entity->velocity->y = 0.0f;
    entity->velocity->z = 0.0f;
    InitEffectStateOnce(effect > 0 ? Ptr<void>(EffectRecordsByTag + effect) : nullptr);
    entity->more_effects[0] = 0;
  }
  AccelerateEntity(entity, object, 0, 1, spawn->horizontal_acceleration,
                   spawn->horizontal_speed_limit, spawn->damping);
  MoveObjectWithCollision(entity, object, entity->velocity);
  const F32 pitch = object->angles->x + SpinDivePitchStep;
  object->angles->x = pitch;
  if (SpinDivePitchLimit < pitch) object->angles->x = SpinDivePitchLimit;
  const F32 fall = entity->velocity->y + spawn->vertical_acceleration;
  const F32 limit = spawn->vertical_speed_limit * SpinDiveFallFactor;
  entity->velocity->y = fall;
  if (limit < fall) entity->velocity->y = limit;
  const F32 roll = object->angles->z + SpinDiveRollStep;
  object->angles->z = roll;
  if (SpinDiveRollUpper < roll) {
    object->angles->z = StepDownWhileAbove(roll, SpinDiveRollUpper, SpinDiveRollUpperWrap);
  }
  const F32 settled = object->angles->z;
  if (SpinDiveRollLower > settled) {
    object->angles->z = StepUpWhileBelow(settled, SpinDiveRollLower, SpinDiveRollLowerWrap);
  }
  MarkAttachedEffect(entity->effects[0], 1);
  MarkAttachedEffect(entity->effects[1], -1);
}

// As the flight think of the entity core, with a list of two actions; it always asks to go
// ahead, last.
u32 FlightThinkTwoEntry::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  Local<EntitySituation> situation;
  BuildEntitySituation(entity, situation, entity->chosen_target);
  ChooseObjectAction(entity, Ptr<u8>(&FlightTwoActions[0]).As<ActionEntry>(), kFlightActions,
                     situation);
  SelectEntityWeapon(entity, object->spawn_parameters, situation);
  RequestObjectFire(entity, object, situation);
  RequestVerticalMove(entity, object, situation);
  const u16 requests = entity->requests | kAhead;
  entity->requests = requests;
  return requests;
}

}  // namespace lifted
