// A pilot's rule data turned into its record: its behaviour entries, a weapon rule for each of its
// machine's items, and its traits, chances, delay and level.
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/pilot/weapons/routines.h"

namespace lifted {
namespace {

// The cases of the item-kind switch; its table in the game's data says which kind goes where.
constexpr u32 kToSet1 = 0x1394B0;
constexpr u32 kToSet2 = 0x1394B8;
constexpr u32 kToSet3 = 0x1394C0;
constexpr u32 kToSet0 = 0x1394C8;
constexpr u8 kSwitchedKinds = 7;  // and above: set 0

constexpr F32 kThreatRadius = 300.0f;
constexpr F32 kPercent = 100.0f;

}  // namespace

// The record has room for four weapon rules: a fifth item would have its rule written over the
// sub-task and the first of the hands, so the rules stop at four.
void LoadPilotParameters::Body(Ptr<AiPilotParameters> parameters) {
  CurrentPilot->parameters = parameters;
  for (i32 i = 0; i < AiPilotRecord::kBehaviours; ++i) {
    InitBehaviourRecord(&CurrentPilot->behaviours[i], &parameters->templates[i]);
  }
  if (CurrentPilotMachine->spec->weapon_slot_count != 0) {
    for (i32 i = 0; i < AiPilotRecord::kWeaponRules; ++i) {
      const u8 kind = CurrentPilotMachine->spec->weapon_items[i]->kind;
      i32 set = 0;
      if (kind < kSwitchedKinds) {
        const u32 next = ItemKindSwitchTable[kind];
        switch (next) {
          case kToSet1: set = 1; break;
          case kToSet2: set = 2; break;
          case kToSet3: set = 3; break;
          case kToSet0: set = 0; break;
          default: return Self.JumpTo(next, parameters);
        }
      }
      SetupWeaponTactic(&CurrentPilot->weapon_rules[i], &parameters->weapon_templates[set],
                        &CurrentPilotMachine->spec->weapon_items[i]);
      if (i + 1 >= CurrentPilotMachine->spec->weapon_slot_count) break;
    }
  }

  const Ptr<AiPilotRecord> p = CurrentPilot;
  p->threat_radius = kThreatRadius;
  p->drift_chance = ToFloat(parameters->drift_percent) / kPercent;
  const u8 dodge = parameters->dodge_percent;
  p->dodge_chance = dodge < 100 ? ToFloat(dodge) / kPercent : F32(1.0f);
  const i32 distance = parameters->distance;
  const F32 size = ToFloat(distance >= 0 ? distance : -distance);
  p->height_scale = size;
  F32 low = size + size;
  if (0.0f <= low) low = -low;
  p->low_height_scale = low;
  p->reaction_delay = i16(parameters->reaction_delay);
  p->reaction_level = parameters->reaction_level.Load();
  for (i32 i = 0; i < 4; ++i) {
    const u8 percent = parameters->trait_percents[i];
    p->trait_spreads[i] = 0.0f;
    const F32 value = ToFloat(percent) / kPercent;
    p->traits[i] = value;
    p->base_traits[i] = value;
  }
}

}  // namespace lifted
