// The script player's machine placed, driven by scripted buttons, and its usage settled.
#include "lifted/flow/results/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/script/machine/routines.h"

namespace lifted {

namespace {

constexpr u8 kUnsettledPartAction = 7;
constexpr i32 kPartActionItem = MachineSpec::kWeaponItems - 1;

Ptr<MachineRecord> ScriptMachine() { return &PlayerRecords[ScriptPlayerIndex]; }

}  // namespace

void ScriptCmdPlaceMachine::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<MachineRecord> machine = ScriptMachine();
  Local<Vec4> position;
  position->Set(slot->Float(0), slot->Float(1), slot->Float(2), 1.0f);
  ResetMachineMotion(machine, position);
  slot->Finish();
}

// The angles' fourth word is 0.
void ScriptCmdPlaceMachineFacing::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<MachineRecord> machine = ScriptMachine();
  Local<Vec4> position;
  position->Set(slot->Float(0), slot->Float(1), slot->Float(2), 1.0f);
  ResetMachineMotion(machine, position);
  Local<Vec4> angles;
  angles->Set(0.0f, slot->Float(3), 0.0f, 0.0f);
  SetMachineRotation(machine, angles);
  machine->turn_rate = 0.0f;
  machine->velocity->w = 1.0f;
  slot->Finish();
  machine->velocity->Set(0.0f, 0.0f, 0.0f);
}

// The lock on the players' control stays after the command; the buttons last only as long as it
// runs, since the input mapping clears them every frame.
void ScriptCmdPressMachineButtons::Body(Ptr<ScriptCommandSlot> slot) {
  slot->state[0] = u32(ScriptPlayerIndex.Load());
  if (GameModeFlags->input_locked == 0) {
    GameModeFlags->input_locked = 1;
    ClearMachineInput(ScriptMachine());
  }
  const Ptr<MachineRecord> machine = ScriptMachine();
  machine->scripted_buttons = u16(MapActionsToPadBits(machine, u32(slot->Int(0))));
  if (slot->CountDown(1)) slot->Finish();
}

u32 MapActionsToPadBits::Body(Ptr<MachineRecord> machine, u32 actions) {
  u32 bits = 0;
  for (i32 i = 0; i < MachineSpec::kBindings; ++i) {
    if (actions & 1u << i) bits |= machine->spec->control_bindings[i];
  }
  return bits;
}

// After the deduction, what is counted as used starts again from here.
void ScriptCmdSettleUsageCosts::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<MachineRecord> machine = ScriptMachine();
  DeductUsageCosts(machine);
  for (i32 i = 0; i < machine->spec->weapon_slot_count; ++i) {
    const Ptr<WeaponItem> item = &machine->spec->weapon_items[i];
    item->ammunition = item->full_load;
  }
  if (machine->part_action_kind != kUnsettledPartAction) {
    const Ptr<WeaponItem> item = &machine->spec->weapon_items[kPartActionItem];
    item->ammunition = item->full_load;
  }
  slot->Finish();
}

}  // namespace lifted
