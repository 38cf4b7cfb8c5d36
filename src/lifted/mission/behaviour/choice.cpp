// The choice of an entity's current action: the current one is kept for its hold time, then every
// candidate is rated and the best positive score wins.
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/actions.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/entity.h"

namespace lifted {

namespace {

constexpr u64 kNoExtraAction = u64{1} << 61;
constexpr u8 kForcedWeaponReady = 0x01;
constexpr u16 kExtraActionHold = 200;
constexpr u16 kListCountLimit = 32767;

// The current action's score falls off once its object has stayed within half a unit of the
// reference point for more than 30 ratings in a row.
F32 StuckFalloff(Ptr<EntityRecord> entity, F32 score) {
  const Ptr<ObjectRecord> object = entity->object;
  const F32 dx = object->position->x - entity->previous_position->x;
  const F32 dy = object->position->y - entity->previous_position->y;
  const F32 dz = object->position->z - entity->previous_position->z;
  if ((dx * dx + dy * dy) + dz * dz < 0.25f) {
    // The count moves only when the current action is rated, so calls inside the hold time neither
    // raise nor clear it.
    const u8 count = static_cast<u8>(entity->stuck_count + 1);
    entity->stuck_count = count;
    // The factor falls in a line from 1 at a count of 30 to 0 at 90: a count of 60 halves the
    // score. At 0 the current action can no longer win.
    if (count >= 31) score = score * LinearFalloff(ToFloat(count), 60.0f, 30.0f);
  } else {
    entity->stuck_count = 0;
  }
  return score;
}

// Three quarters of the base, and a random part of up to half of it.
void DrawHoldTime(Ptr<EntityRecord> entity, u32 base) {
  u32 hold = base - (base >> 2);
  // A base of 200 gives 150 plus 0 to 99 for a draw that isn't negative. A base below 2 has no
  // half to draw from, and skipping it also keeps the remainder from dividing by zero.
  if ((base >> 1) != 0) {
    const i32 drawn = RandomNext();
    hold += static_cast<u32>(RemNoTrap(drawn, static_cast<i32>((base >> 1) << 14))) >> 14;
  }
  entity->action_duration = static_cast<u16>(hold);
}

}  // namespace

void ChooseObjectAction::Body(Ptr<EntityRecord> entity, Ptr<ActionEntry> table, i32 count,
                              Ptr<EntitySituation> situation) {
  Ptr<ActionEntry> choice = entity->action_row;
  // Elapsed time counts calls that kept the action: with a duration of 150, the counts 0 to 149
  // skip the rating.
  if (!(entity->action_elapsed < entity->action_duration) && count > 0) {
    // Starting at 0 with a strict comparison means a score of 0 never wins, a tie goes to the
    // earlier entry, and the current action stays when nothing scores.
    F32 best = 0.0f;
    for (i32 i = 0; i < count; ++i) {
      const Ptr<ActionEntry> entry = table + i;
      const ActionScore score_routine = entry->score;
      if (!score_routine) continue;
      const F32 raw = score_routine(entity, situation);
      F32 score = raw * entry->weight;
      if (entry == entity->action_row) {
        const u16 elapsed = entity->action_elapsed;
        // The current action's bonus shrinks with its age: a factor of 2 at 0, 1.5 at 225 (the
        // root of 75/300 is 0.5), and 1 from 300 on.
        const F32 fade =
            elapsed >= 300 ? 1.0f : 1.0f + CheckedSquareRoot(ToFloat(300 - elapsed) / 300.0f);
        score = StuckFalloff(entity, score * fade);
      }
      if (score > best) best = score, choice = entry;
    }
  }
  // A current action that wins again draws no new hold time and isn't restarted, so the next call
  // rates everything again.
  if (choice == entity->action_row) {
    entity->action_elapsed = static_cast<u16>(entity->action_elapsed + 1);
    return;
  }
  entity->action_elapsed = 0;
  entity->action_row = choice;
  DrawHoldTime(entity, choice->hold_base);
  const ActionRoutine start = choice->start;
  if (start) start(entity, situation);
}

void ChooseObjectActionFromList::Body(Ptr<EntityRecord> entity, Ptr<ActionListEntry> slots,
                                      Ptr<EntitySituation> situation) {
  const i8 forced = entity->object->spawn_parameters->forced_weapon;
  // The forced number is one above the weapon's: 3 matches weapon 2. The slot, elapsed time and
  // duration stay as they were for the action to resume.
  if (forced > 0 && (entity->weapon_flags & kForcedWeaponReady) != 0 &&
      entity->weapon == forced - 1) {
    entity->action_row = ForcedWeaponAction;
    return;
  }
  const Ptr<ActionListEntry> current_slot = entity->action_slot;
  // Putting the slot's own action back first lets the comparisons below see it as current, so
  // resuming it doesn't run its start routine.
  if (entity->action_row == ForcedWeaponAction && current_slot) {
    entity->action_row = SharedActions + current_slot->action;
  }

  const u16 hold = entity->action_duration;
  Ptr<ActionEntry> choice = entity->action_row;
  const u16 elapsed = entity->action_elapsed;
  Ptr<ActionListEntry> chosen_slot = current_slot;
  u32 base = 0;
  if (!(elapsed < hold)) {
    F32 best = 0.0f;
    for (i32 k = 0; k < 8; ++k) {
      const Ptr<ActionListEntry> slot = slots + k;
      const u8 index = slot->action;
      // An index past the table skips just this slot, before it is used to reach an entry.
      if (index >= kListableActions) continue;
      const Ptr<ActionEntry> entry = SharedActions + index;
      const ActionScore score_routine = entry->score;
      if (!score_routine) continue;
      const F32 raw = score_routine(entity, situation);
      const F32 weight = slot->weight;
      F32 score = raw * weight;
      // Weights of 10 and above escape the random factor, so their scores depend on the situation
      // alone.
      if (weight < 10.0f) {
        const i32 drawn = RandomNext();
        score = score * (ToFloat(drawn & 0xFFFF) / ActionRandomDivisor);
      }
      if (slot == entity->action_slot) {
        const u16 now = entity->action_elapsed;
        const u16 held = entity->action_duration;
        F32 fade = 1.0f;
        if (held > now) fade = 1.0f + CheckedSquareRoot(ToFloat(held - now) / ToFloat(held));
        score = StuckFalloff(entity, score * fade);
      }
      if (score > best) best = score, choice = entry, chosen_slot = slot, base = slot->hold_base;
      // A rated slot with action 0 still competes, but the slots after it are not looked at.
      if (slot->action == 0) break;
    }
    if ((entity->flag_bits & kNoExtraAction) == 0) {
      const ActionScore extra = ExtraAction->score;
      if (extra) {
        const F32 score = extra(entity, situation);
        // The extra action competes with its raw score, without weight or random factor. The
        // chosen slot stays that of the list's best.
        if (score > best) choice = ExtraAction, base = kExtraActionHold;
      }
    }
  }

  // Rows are compared here, not slots: if another slot with the same action wins, the old slot and
  // its timing go on.
  if (choice == entity->action_row) {
    const u16 now = entity->action_elapsed;
    if (now <= kListCountLimit - 1) entity->action_elapsed = static_cast<u16>(now + 1);
    return;
  }
  entity->action_slot = chosen_slot;
  entity->action_row = choice;
  entity->action_elapsed = 0;
  // The base was set together with the winning choice, so it comes from the winner's slot or the
  // extra action.
  DrawHoldTime(entity, base);
  const ActionRoutine start = choice->start;
  if (start) start(entity, situation);
}

}  // namespace lifted
