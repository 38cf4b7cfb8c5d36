// Small routines that end in a fixed state, in a landing, or in the end of a special action.

#include "lifted/effects/pool/routines.h"
#include "lifted/machine/actions/records.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/machine.h"

namespace lifted {
namespace {

constexpr u16 kDashState = 16;
constexpr i32 kActionSoundSlot = 2;
constexpr i32 kLightLandingSound = 5;
constexpr i32 kHardLandingSound = 4;
constexpr u16 kKindEvent = 0x0004;

}  // namespace

Ptr<MachineStateDescriptor> EnterMachineState0::Body(Ptr<MachineRecord> machine) {
  return SetMachineState(machine, 0);
}

Ptr<MachineStateDescriptor> SuspendSlotEnterState2::Body(Ptr<MachineRecord> machine) {
  SuspendWeaponSlot(machine);
  return SetMachineState(machine, 2);
}

void ResumeWeaponSlotFwd::Body(Ptr<MachineRecord> machine) { ResumeWeaponSlot(machine); }

Ptr<MachineStateDescriptor> EnterMachineState3::Body(Ptr<MachineRecord> machine) {
  return SetMachineState(machine, 3);
}

Ptr<MachineStateDescriptor> EnterMachineState4::Body(Ptr<MachineRecord> machine) {
  return SetMachineState(machine, 4);
}

// The sound's volume grows with the speed of the fall, and only a fast fall slows the machine.
Ptr<MachineStateDescriptor> LandMachine::Body(Ptr<MachineRecord> machine) {
  // Y grows downward, so a positive tolerance puts this level below the feet. The sound plays only
  // when the ground is nearer than that; state 9 follows either way.
  const F32 level = machine->position->y + LightLandingTolerance;
  if (machine->support_y < level) {
    const F32 fall = machine->velocity->y;
    const Ptr<MachineRecord> current = CurrentMachine;
    const F32 volume = ToFloat(LightLandingVolumeScale);
    const F32 distance = ToFloat(LightLandingSoundDistance);
    // A fall at half of fall_speed gives a share of 1 and the plain volume scale; at full
    // fall_speed the share is 2 and the volume doubles. CurrentMachine must be set and its
    // fall_speed must not be 0.
    const F32 share = (fall + fall) / current->spec->fall_speed;
    PlayMachineSoundFwd(machine, kLightLandingSound, Trunc(volume * share), distance);
  }
  const Ptr<MachineRecord> current = CurrentMachine;
  const F32 fall = machine->velocity->y;
  const F32 fast = current->spec->fall_speed / 3.0f;
  // With a fall_speed of 3, a fall of 1 keeps its horizontal speed and a fall of 1.5 is damped.
  // The vertical speed stays as it is.
  if (fall > fast) {
    const F32 damping = LightLandingDamping;
    machine->velocity->x = machine->velocity->x * damping;
    machine->velocity->z = machine->velocity->z * damping;
  }
  return SetMachineState(machine, 9);
}

// Unlike LandMachine, this damps the horizontal speed however slow the fall was, and its sound has
// a fixed volume.
Ptr<MachineStateDescriptor> LandMachineHard::Body(Ptr<MachineRecord> machine) {
  const F32 level = machine->position->y + HardLandingTolerance;
  const F32 damping = HardLandingDamping;
  machine->velocity->x = machine->velocity->x * damping;
  machine->velocity->z = machine->velocity->z * damping;
  if (machine->support_y < level) {
    PlayMachineSoundFwd(machine, kHardLandingSound, HardLandingVolume,
                        ToFloat(HardLandingSoundDistance));
  }
  return SetMachineState(machine, 10);
}

// The state switch comes first, so the leave routine still finds the action's sound and effects.
void CancelMachineAction::Body(Ptr<MachineRecord> machine) {
  if (machine->state == kDashState) {
    const F32 level = machine->position->y + ActionCancelHeight;
    // State 6 is for ground within ActionCancelHeight below the feet, state 8 for a machine higher
    // up. Outside the dash state no switch is made here.
    SetMachineState(machine, machine->support_y < level ? 6 : 8);
  }
  StopMachineSoundSlot(machine, kActionSoundSlot, 1);
  const Ptr<ActionStateRecord> action = machine->charged_action.As<ActionStateRecord>();
  SetActionState(action, kActionEnd);
  InitEffectStateOnce(action->mode_effects[0]);
  // The handle is cleared after its last use, so nothing later reaches the old effect through the
  // action.
  action->mode_effects[0] = nullptr;
  InitEffectStateOnce(action->mode_effects[1]);
  action->mode_effects[1] = nullptr;
}

Ptr<MachineStateDescriptor> EnterMachineState12::Body(Ptr<MachineRecord> machine) {
  return SetMachineState(machine, 12);
}

// The result does not tell whether the event was set: a nonzero class comes back as it is, and
// class 0 returns the new event bits, for example 0x0005 from 0x0001.
i32 SetEvent4ForKind0::Body(Ptr<MachineRecord> machine) {
  const u8 kind = machine->spec->movement_class;
  if (kind != 0) return kind;
  const u16 events = machine->action_events | kKindEvent;
  machine->action_events = events;
  return events;
}

}  // namespace lifted
