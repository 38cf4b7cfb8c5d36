// Each player's three stat ratios, as percentages: the frames of alert 0 against the ammunition
// carried, the ammunition left, and the AP left.
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"

namespace lifted {

namespace {

constexpr u8 kUncountedItemKind = 5;

void UpdatePlayerRatios(i32 player) {
  const Ptr<MachineRecord> machine = PlayerRecords[player];
  const Ptr<F32> ratios = &StatRatios[kStatRatiosPerPlayer * player];
  const i32 alert_frames = AlertCounters[player];
  const i32 items = machine->spec->weapon_slot_count;
  i32 loaded = 0, left = 0;
  for (i32 i = 0; i < items; ++i) {  // the count is the game's own, at most the five records
    LoopHead();
    const Ptr<WeaponItem> item = machine->spec->weapon_items[i];
    if (item->kind == kUncountedItemKind) continue;
    loaded += item->full_load;
    left += item->ammunition;
  }
  ratios[0] = loaded != 0 ? ToFloat(alert_frames) * 100.0f / ToFloat(loaded) : F32(0.0f);
  if (ratios[0] >= 100.0f) ratios[0] = 100.0f;
  ratios[1] = loaded != 0 ? ToFloat(left) * 100.0f / ToFloat(loaded) : F32(0.0f);
  // Nothing tests the maximum: a zero gives the largest float.
  ratios[2] = ToFloat(machine->ap) * 100.0f / ToFloat(machine->spec->max_ap);
}

}  // namespace

// The mission's and the versus driver's copies compute the same six words.
void HudUpdateStatRatios::Body() {
  UpdatePlayerRatios(0);
  UpdatePlayerRatios(1);
}

void HudUpdateStatRatiosVs::Body() {
  UpdatePlayerRatios(0);
  UpdatePlayerRatios(1);
}

}  // namespace lifted
