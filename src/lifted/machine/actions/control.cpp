// Which routine of its state a machine runs for the buttons it holds, the lock that takes the
// controls from the player, placing a machine at rest, and small tests and setters of the record.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/profile.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u8 kSpecialActionGuard = 2;
constexpr u16 kNoSpecialActionState = 14;
constexpr u8 kGuardPartMask = 0x40;  // of part 13, while the guard is not up to be toggled
constexpr i32 kGuardPart = 13;
constexpr i32 kAirborneState = 8;

bool Holds(Ptr<MachineRecord> machine, u16 binding) {
  return (machine->held_buttons & binding) != 0;
}

}  // namespace

MachineRoutine SelectSpecialActionRoutine::Body(Ptr<MachineRecord> machine) {
  const u8 kind = machine->spec->special_action_kind;
  const Ptr<MachineStateDescriptor> descriptor = machine->state_descriptor;
  if (kind == 0 || kind == 1) {
    if (machine->spec->special_action_available == 0) return nullptr;
    if (machine->status & MachineRecord::kEnergyLocked) return nullptr;
    if (machine->energy_lock_timer > 0) return nullptr;
    if (CurrentMachine->spec->special_action_cost >= machine->energy) return nullptr;
    if (machine->swing_lock != 0) return nullptr;
    if (machine->state == kNoSpecialActionState) return nullptr;
    return descriptor->special_action_routine;
  }
  if (kind == kSpecialActionGuard) {
    if (descriptor->guard_allowed != 0 &&
        machine->parts[kGuardPart]->channel_mask != kGuardPartMask) {
      TogglePartGroupMotion(machine);
    }
  }
  return nullptr;
}

MachineRoutine SelectControlRoutine::Body(Ptr<MachineRecord> machine) {
  const Ptr<MachineStateDescriptor> descriptor = machine->state_descriptor;
  const Ptr<MachineSpecification> spec = machine->spec;
  if (descriptor->thrust_routine && Holds(machine, spec->thrust_binding) &&
      (machine->status & MachineRecord::kEnergyLocked) == 0 && machine->energy_lock_timer <= 0) {
    return descriptor->thrust_routine;
  }
  if (Holds(machine, spec->move_w_binding) || Holds(machine, spec->move_x_binding) ||
      Holds(machine, spec->move_y_binding) || Holds(machine, spec->move_z_binding)) {
    return descriptor->move_routine;
  }
  if (descriptor->locked_thrust_routine && Holds(machine, spec->thrust_binding)) {
    return descriptor->locked_thrust_routine;
  }
  if (Holds(machine, spec->turn_negative_binding) || Holds(machine, spec->turn_positive_binding)) {
    return descriptor->turn_routine;
  }
  return descriptor->idle_routine;
}

void LockMachineControl::Body(Ptr<MachineRecord> machine, i32 unlock) {
  if (unlock != 0) {
    ResumeWeaponSlot(machine);
    return;
  }
  SuspendWeaponSlot(machine);
  CancelMachineAction(machine);
  EndPartGroupMotion(machine);
  ResetLockOnTargets(machine->lock_on);
}

void ClearMachineInput::Body(Ptr<MachineRecord> machine) {
  machine->pressed_buttons = 0;
  machine->previous_buttons = 0;
  machine->held_buttons = 0;
  machine->scripted_buttons = 0;
  machine->button_ring_index = 0;
  // The word before these (+0xBC) keeps its value.
  for (i32 i = 0; i < 8; ++i) {
    LoopHead();
    machine->button_ring[i] = 0;
  }
}

void ResetMachineMotion::Body(Ptr<MachineRecord> machine, Ptr<Vec4> position) {
  machine->velocity->x = 0.0f;
  machine->velocity->y = 0.0f;
  machine->velocity->z = 0.0f;
  machine->velocity->w = 1.0f;
  VectorCopy(machine->previous_position, machine->position);
  VectorCopy(machine->position, position);
  machine->support_y = ProbeStandingSurface(machine, position, -machine->support_probe_lift.Load());
  machine->ground_y = ProbeGroundHeight(machine, position, -machine->height.Load());
  if (machine->position->y < machine->support_y) {
    SetMachineState(machine, kAirborneState);
    return;
  }
  EnterMachineState0(machine);
}

void SetMachineRotation::Body(Ptr<MachineRecord> machine, Ptr<Vec4> rotation) {
  VectorCopy(machine->previous_rotation, machine->rotation);
  VectorCopy(machine->rotation, rotation);
}

i32 TestStateActionFlag::Body(Ptr<MachineRecord> machine) {
  if (machine->state_descriptor->guard_allowed == 0) return 0;
  return machine->parts[kGuardPart]->channel_mask != kGuardPartMask ? 1 : 0;
}

i32 TestMachineKindGate::Body(Ptr<MachineRecord> machine) {
  constexpr u64 kGated = 0x2000000;
  constexpr u8 kGatedKind = 3;
  constexpr i32 kPart22 = 22;
  if ((machine->spec->flags & kGated) == 0) return 0;
  if (machine->spec->movement_class != kGatedKind) return 1;
  const u16 state = machine->state;
  const Ptr<ModelPart> parts = machine->parts;
  if (state == 14) return parts[kPart22]->channel_frame < 31 ? 1 : 0;
  if (state == 2) {
    if (parts[kPart22]->channel_animation == 47) return parts[kPart22]->channel_frame < 31 ? 1 : 0;
    return 1;
  }
  return 1;
}

i32 SetValueFromBasePercent::Body(Ptr<MachineRecord> machine, i32 percent) {
  const i32 value =
      static_cast<i32>(static_cast<u32>(machine->spec->percent_base) * static_cast<u32>(percent)) /
      100;
  machine->percent_value = static_cast<i16>(value);
  return value;
}

void StartMachineVibration::Body(Ptr<MachineRecord> machine, i32 level, i32 duration) {
  if (GameModeFlags->replay != 0) return;
  const i32 player = machine->player;
  if (PlayerProfiles[player]->options->vibration == 0) return;
  if (GameModeFlags->two_players != 0 || player == GameModeFlags->local_player) {
    StartPadVibration(machine->vibration, level & 0xFF, static_cast<i16>(duration));
  }
}

// Whether a machine qualifies in this game mode. Which mode leads to which of the three endings is
// the table's content, and the endings' addresses are not known, so a mode's word is followed as
// the guest follows it: an address without a routine stops the run and names it.
i32 IsModePlayerMachine::Body(Ptr<MachineRecord> machine) {
  const i32 mode = static_cast<i8>(GameModeFlags->mode.Load());
  constexpr u32 kModes = 6;
  if (static_cast<u32>(mode) >= kModes) return 0;  // a negative byte counts as large
  return Self.JumpTo(ModePlayerMachineCases[mode], machine);
}

}  // namespace lifted
