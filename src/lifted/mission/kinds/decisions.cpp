// How an entity decides each frame: it sizes up its target, keeps or changes its action, chooses
// a weapon and asks to fire and to move. And the state in which it only drives.
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"

namespace lifted {

namespace {

constexpr i32 kChoiceEntries = 4;
constexpr u8 kWeaponSelected = 0x01;
constexpr u32 kFirstDisabledBit = 2;
constexpr u8 kChoiceDelay = 200;
constexpr u8 kMoveEffectsClass = 2;

// The states in which the weapon is not chosen again.
constexpr bool HoldsWeapon(i8 state) { return state == 23 || state == 20 || state == 25; }

Ptr<ActionEntry> Actions(Ptr<u8> table) { return table.As<ActionEntry>(); }

// The float-to-word conversion, made non-negative as the guest does (the most negative word
// stays as it is).
i32 Magnitude(i32 value) {
  return value < 0 ? static_cast<i32>(0u - static_cast<u32>(value)) : value;
}

}  // namespace

// The requests are added to those the previous frame left.
void DecideFromActionPair::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  Local<EntitySituation> situation;
  BuildEntitySituation(entity, situation, entity->chosen_target);
  ChooseObjectAction(entity, Actions(&ActionPairTable[0]), kPairActions, situation);
  SelectEntityWeapon(entity, object->spawn_parameters, situation);
  RequestObjectFire(entity, object, situation);
  RequestVerticalMove(entity, object, situation);
}

void DecideFromSpawnActions::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  Local<EntitySituation> situation;
  entity->requests = 0;
  BuildEntitySituation(entity, situation, entity->chosen_target);
  ChooseObjectActionFromList(entity, object->spawn_parameters.Load()->action_list, situation);
  SelectEntityWeapon(entity, object->spawn_parameters, situation);
  RequestObjectFire(entity, object, situation);
  RequestSpecialWeaponFire(entity, object, situation);
  RequestVerticalMove(entity, object, situation);
}

// The target is aimed at too, and only counts as in sight when nothing is between.
void DecideFromActionQuad::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  Local<EntitySituation> situation;
  entity->requests = 0;
  entity->locked_target = entity->chosen_target;
  BuildEntitySituationWithSight(entity, situation, entity->chosen_target);
  ChooseObjectAction(entity, Actions(&ActionQuadTable[0]), kQuadActions, situation);
  SelectEntityWeapon(entity, object->spawn_parameters, situation);
  RequestObjectFire(entity, object, situation);
  RequestVerticalMove(entity, object, situation);
}

// A weighted draw among the weapons whose band holds the target, held for 200 decisions. One
// weapon that fits is taken without a draw.
void SelectEntityWeapon::Body(Ptr<EntityRecord> entity, Ptr<SpawnParameters> spawn,
                              Ptr<EntitySituation> situation) {
  if (!situation->target) return;
  if (HoldsWeapon(entity->action_mode)) return;
  const u8 delay = entity->weapon_choice_cooldown;
  if (delay != 0) {
    entity->weapon_choice_cooldown = static_cast<u8>(delay - 1);
    return;
  }
  if (entity->burst_countdown != 0) return;
  const i32 distance = Trunc(situation->distance_across);
  const i32 height = Magnitude(Trunc(situation->offset->y));
  i32 totals[kChoiceEntries];
  i32 indices[kChoiceEntries];
  i32 candidates = 0;
  i32 total = 0;
  for (i32 i = 0; i < kChoiceEntries; ++i) {
    const Ptr<SpawnEntry> entry = spawn->entries + i;
    if ((entity->weapon_flags & (1u << (kFirstDisabledBit + i))) != 0) continue;
    const i8 weight = entry->weight;
    if (weight == 0) continue;
    const i16 farthest = entry->farthest;
    if (distance < entry->nearest || farthest < distance || farthest < height) continue;
    total += weight;
    totals[candidates] = total;
    indices[candidates] = i;
    ++candidates;
  }
  if (candidates == 0) {
    entity->weapon_flags = entity->weapon_flags & ~kWeaponSelected;
    return;
  }
  i32 chosen = indices[0];
  if (candidates > 1) {
    const i32 draw = total > 0 ? Rem(RandomNext(), total * 16384) >> 14 : 0;
    chosen = -1;
    for (i32 n = 0; n < candidates; ++n) {
      if (totals[n] > draw) {
        chosen = indices[n];
        break;
      }
    }
    // Negative weights can leave no running total above the draw.
    if (chosen < 0) {
      entity->weapon_flags = entity->weapon_flags & ~kWeaponSelected;
      return;
    }
  }
  entity->weapon_flags = entity->weapon_flags | kWeaponSelected;
  const i8 current = entity->weapon;
  if (current != chosen) {
    entity->previous_weapon = current;
    entity->weapon = static_cast<i8>(chosen);
  }
  entity->weapon_choice_cooldown = kChoiceDelay;
}

i32 EnterEntityMoveState::Body(Ptr<EntityRecord> entity) {
  return SetObjectState(entity, EntityState(StepEntityMoveState.pc));
}

void StepEntityMoveState::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  AccelerateEntity(entity, object, entity->move_direction, 0, spawn->speed_acceleration,
                   spawn->top_speed, spawn->drive_damping);
  MoveObjectWithCollision(entity, object, entity->velocity);
  if (object->spawn_parameters.Load()->entity_class == kMoveEffectsClass) {
    return SpawnModeEffect(entity);
  }
  SpawnEntitySurfaceEffects(entity, object, 2, 0);
}

}  // namespace lifted
