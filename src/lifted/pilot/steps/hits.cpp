// What a pilot learns from a hit: a hit dealt raises the weight of its behaviour and of its weapon,
// a hit taken lowers that of its behaviour.
#include "lifted/pilot/steps/routines.h"

namespace lifted {

// The game reports hits to pilot 0 only, so its side is player 0's. A full AP of nothing gives
// the largest share, which the floors and limits then bound.
void ApplyHitToPilot::Body(i32 pilot, i32 player, i32 damage) {
  const Ptr<AiPilotRecord> p = &AiPilotRecords[pilot];
  const Ptr<MachineRecord> own = p->machine;
  const Ptr<MachineRecord> opponent = p->opponent;
  CurrentPilot = p;
  CurrentPilotMachine = own;
  CurrentPilotTarget = opponent;
  const u8 weapon = own->weapon_slot;
  const Ptr<PilotBehaviourEntry> entry = &p->behaviours[p->behaviour];
  const Ptr<PilotWeaponRule> rule = &p->weapon_rules[weapon];
  const F32 amount = ToFloat(damage);
  const bool dealt = (player != 0) != (pilot == 0);
  if (dealt) {
    const F32 floor = entry->dealt_floor * DealtFloorFactor;
    entry->weight = entry->weight + amount * 0.5f / ToFloat(opponent->spec->max_ap);
    if (entry->weight < floor) entry->weight = floor;
    const Ptr<MachineRecord> target = CurrentPilotTarget;
    rule->weight = rule->weight + rule->gain * (amount / ToFloat(target->spec->max_ap));
    if (rule->weight < rule->lowest_score) rule->weight = rule->lowest_score.Load();
    if (rule->weight > rule->highest_score) rule->weight = rule->highest_score.Load();
    return;
  }
  entry->weight = entry->weight - amount * 0.5f / ToFloat(own->spec->max_ap);
  if (entry->weight < entry->taken_floor) entry->weight = entry->taken_floor.Load();
}

}  // namespace lifted
