// The pilot's choice of weapon item, each frame, and the taps of the weapon-change button that
// bring the machine's selection to it.
#include "lifted/pilot/behaviour/routines.h"

namespace lifted {
namespace {
constexpr i32 kItemKindNone = 5;
}

// The record has rules for four items only. A fifth item would be scored by whatever lies past
// the rules (the task block and the hands), and its score routine called from there; so no more
// than four items are considered.
void SelectPilotWeapon::Body() {
  F32 best_score = -1.0f;
  i32 best = 0;
  const Ptr<AiPilotRecord> p = CurrentPilot;
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  if (m->spec->weapon_slot_count != 0) {
    for (i32 i = 0; i < AiPilotRecord::kWeaponRules; ++i) {
      const Ptr<WeaponItem> item = &m->spec->weapon_items[i];
      const Ptr<PilotWeaponRule> rule = &p->weapon_rules[i];
      if (IsWeaponItemUsable(item) != 0) {
        F32 score = rule->weight;
        if ((item->flags & WeaponItem::kRoundsCostEnergy) &&
            m->energy < m->spec->energy_threshold) {
          score = score * 0.5f;
        }
        const F32 quarter = ToFloat(item->full_load) * 0.25f;
        score = score * RisingRamp(ToFloat(item->ammunition), quarter, quarter);
        if (m->weapon_slot == i) {
          score = score * PersistenceBonus(p->weapon_frames, p->weapon_duration);
          const u16 locks = m->lock_on->lock_total;
          if (locks >= 2) score = score * ToFloat(i32(locks >> 1));
        }
        if (rule->score) score = score * rule->score(rule, item, rule->parameters);
        if (rule->lowest_score > score) score = rule->lowest_score;
        if (score > rule->highest_score) score = rule->highest_score;
        if (score > best_score) {
          best_score = score;
          best = i;
        }
      }
      if (i + 1 >= CurrentPilotMachine->spec->weapon_slot_count) break;
    }
  }

  if (CurrentPilot->weapon_frames < CurrentPilot->weapon_hold) best = CurrentPilot->weapon;
  if (best != CurrentPilot->weapon) SetPilotWeapon(best);

  const Ptr<AiPilotRecord> r = CurrentPilot;
  const Ptr<MachineRecord> machine = CurrentPilotMachine;
  const u8 chosen = r->weapon;
  if (chosen == machine->selected_weapon_slot) {
    if (chosen == machine->weapon_slot) ++r->weapon_frames;
    return;
  }
  // One frame pressed, one released, until the machine has the item selected.
  if ((r->previous_pad & kButtonTriangle) == 0) r->pad |= kButtonTriangle;
  const Ptr<PilotWeaponRule> rule = &r->weapon_rules[chosen];
  r->weapon_frames = 0;
  r->weapon_hold = i32(rule->hold);
  r->weapon_duration = i32(rule->duration);
}

i32 IsWeaponItemUsable::Body(Ptr<WeaponItem> item) {
  if (item->kind == kItemKindNone) return 0;
  if (item->ammunition == 0) return 0;
  if (item->flags & WeaponItem::kRoundsCostEnergy) {
    const Ptr<MachineRecord> m = CurrentPilotMachine;
    if (m->status & MachineRecord::kEnergyLocked) return 0;
    return m->energy_lock_timer < 1 ? 1 : 0;
  }
  return 1;
}

// The behaviours that go with the weapon, from its rule's descriptors.
void SetPilotWeapon::Body(i32 weapon) {
  const Ptr<AiPilotRecord> p = CurrentPilot;
  p->weapon = u8(weapon);
  p->behaviour_count = 0;
  if (weapon >= i32(CurrentPilotMachine->spec->weapon_slot_count)) return;
  const Ptr<PilotWeaponRule> rule = &p->weapon_rules[weapon];
  const Ptr<PilotBehaviourDescriptor> descriptors = rule->descriptors;
  for (i32 j = 0; j < AiPilotRecord::kBehaviours; ++j) {
    const Ptr<PilotBehaviourDescriptor> descriptor = &descriptors[j];
    if (descriptor->enabled == 0) continue;
    const Ptr<AiPilotRecord> r = CurrentPilot;
    const Ptr<PilotBehaviourEntry> entry = &r->behaviours[r->behaviour_count];
    const Ptr<PilotBehaviourTemplate> behaviour =
        r->parameters.As<PilotBehaviourTemplate>(descriptor->template_index * 64);
    if (BuildBehaviourRecord(entry, behaviour, descriptor) != 0) ++CurrentPilot->behaviour_count;
  }
  CurrentPilot->engagement_distance = rule->engagement_distance.Load();
}

}  // namespace lifted
