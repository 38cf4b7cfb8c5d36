// What the use of a machine costs. Nothing marks a machine as charged: a second call charges again.
#include "lifted/flow/results/ledger.h"
#include "lifted/flow/results/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"

namespace lifted {
namespace {

constexpr u8 kFreeWeaponKind = 5;
constexpr u8 kFreePartActionKind = 7;
constexpr i32 kPartActionItem = 4;

// Losing this many AP costs one per cent of the machine's price.
constexpr i32 kApPerPercent = 8000;

i32 AmmunitionCost(Ptr<WeaponItem> item) {
  if (!(item->flags & WeaponItem::kPaysForAmmunition)) return 0;
  return (item->full_load - item->ammunition) * item->unit_price;
}

}  // namespace

void DeductUsageCosts::Body(Ptr<MachineRecord> machine) {
  const Ptr<LedgerRecord> ledger = LedgerRecordTable[machine->player];
  const Ptr<WeaponItem> items = machine->spec->weapon_items;
  for (i32 slot = 0; slot < machine->spec->weapon_slot_count; ++slot) {
    if (items[slot]->kind != kFreeWeaponKind)
      ledger->ammunition_charge -= AmmunitionCost(items[slot]);
  }
  if (machine->part_action_kind != kFreePartActionKind && items[kPartActionItem]->full_load != 0) {
    ledger->ammunition_charge -= AmmunitionCost(items[kPartActionItem]);
  }
}

void DeductRepairCost::Body(Ptr<MachineRecord> machine) {
  const i32 player = machine->player;
  const i32 percent = Assemblies[player == 0 ? 0 : 1]->price / 100;
  i32 cost = percent * (machine->spec->max_ap - machine->ap) / kApPerPercent;
  if (machine->ap <= 0) cost = 3 * cost / 2;
  LedgerRecordTable[player]->repair_charge -= cost;
}

}  // namespace lifted
