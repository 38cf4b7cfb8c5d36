// Entries into states that cost energy or depend on what the machine is doing, the helpers that
// leave states, the part-group motion, the damage reactions and the object's message routine.

#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/records.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"

namespace lifted {

namespace {

constexpr u16 kDirectedSlotState = 14;
constexpr u16 kSecondSlotState = 15;
constexpr u16 kStandingState = 2;
constexpr u8 kStandingKind = 3;
constexpr i32 kLockedAnimation = 48;
constexpr i32 kPartGroupSoundSlot = 3;
constexpr i32 kPartGroupSound = 19;
constexpr i32 kPartGroupAnimation = 61;
constexpr u8 kPartGroupChannel = 8;
constexpr u8 kPartGroupWithBody = 9;
constexpr i32 kPartGroup[] = {13, 14, 15, 16};
constexpr u64 kMayEnterState7 = 0x10000;
constexpr u16 kWasMessaged = 0x0020;
constexpr i32 kKnockbackBlend = 0x16 / 2;  // Halfwords of the animation parameters.
constexpr i32 kReactionBlend = 0x18 / 2;

// Where the animation map of part 22 returns, and with what.
enum Part22Return : u32 {
  kReturns17 = 0x1439E8,
  kReturns19 = 0x1439F0,
  kReturns20 = 0x1439F8,
  kReturns21 = 0x143A00,
  kReturns22 = 0x143A08,
  kReturns18 = 0x143A10,
  kReturns23 = 0x143A18,
  kReturns24 = 0x143A20,
  kReturns0 = 0x143A28,
};

struct RegisteredRecord : Record {
  FIELD(0x1E, id, u16);
};

}  // namespace

i32 SignalEvent2AndReturn1::Body(Ptr<MachineRecord> machine) {
  PostMachineEvent2(machine);
  return 1;
}

void StopSoundSlot4AndResume::Body(Ptr<MachineRecord> machine) {
  StopMachineSoundSlot(machine, 4, 1);
  ResumeWeaponSlot(machine);
}

// A leave routine: the state being entered is `next_state`.
void ResumeSlotUnlessState12::Body(Ptr<MachineRecord> machine, i32 next_state) {
  PlayAuxModelAnimation(machine, 0, 120);
  if (next_state != 12) ResumeWeaponSlot(machine);
}

// The slot states and a standing machine of the standing kind hold the animation's end pose.
Ptr<MachineStateDescriptor> LockAndEnterState19::Body(Ptr<MachineRecord> machine) {
  LockMachineControl(machine, 0);
  const u16 state = machine->state;
  const Ptr<ObjectRecord> model = machine->object;
  if (state == kDirectedSlotState || state == kSecondSlotState ||
      (state == kStandingState && machine->spec->movement_class == kStandingKind)) {
    HoldAnimationEndPose(model, kLockedAnimation, 600);
  } else {
    PlayAnimation(model, kLockedAnimation, 180, 0);
  }
  return SetMachineState(machine, 19);
}

i32 TryEnterMachineState7::Body(Ptr<MachineRecord> machine) {
  const u16 held = machine->held_buttons;
  if (held & (machine->spec->move_w_binding | machine->spec->move_z_binding |
              machine->spec->move_y_binding | machine->spec->move_x_binding)) {
    return 0;
  }
  if (!(machine->spec->flags & kMayEnterState7)) return 0;
  SetMachineState(machine, 7);
  return 1;
}

Ptr<MachineStateDescriptor> EnterMachineState5Or0::Body(Ptr<MachineRecord> machine) {
  if (machine->status & MachineRecord::kEnergyLocked) return SetMachineState(machine, 0);
  if (machine->energy_lock_timer > 0) return SetMachineState(machine, 0);
  return SetMachineState(machine, MapPart22Animation(machine) != 0 ? 5 : 0);
}

// The game's table picks, for animations 1 to 16, one of the routine's own returns.
i32 MapPart22Animation::Body(Ptr<MachineRecord> machine) {
  const u32 index = (machine->parts + 22)->channel_animation - 1u;
  if (index >= 16) return 0;
  const u32 target = Part22AnimationJumps[static_cast<i32>(index)];
  switch (target) {
    case kReturns17: return 17;
    case kReturns19: return 19;
    case kReturns20: return 20;
    case kReturns21: return 21;
    case kReturns22: return 22;
    case kReturns18: return 18;
    case kReturns23: return 23;
    case kReturns24: return 24;
    case kReturns0: return 0;
    default: return Self.JumpTo(target, machine);
  }
}

i32 TryEnterMachineState11::Body(Ptr<MachineRecord> machine) {
  if (TryConsumeEnergy(machine, CurrentMachine->spec->special_action_cost) == 0) return 0;
  CancelMachineAction(machine);
  AddPendingHeat(machine, UnsignedToFloat(CurrentMachine->spec->thrust_heat));
  SetMachineState(machine, 11);
  return 1;
}

// Low over the ground the machine takes off; higher up it thrusts.
i32 SelectByHeightAboveGround::Body(Ptr<MachineRecord> machine) {
  const F32 height = machine->support_y - machine->position->y;
  if (TakeOffHeightLimit > height) return TryEnterMachineState11(machine);
  return StartEnergyThrustState(machine);
}

// Starting needs more energy than the price, which it does not pay.
void TogglePartGroupMotion::Body(Ptr<MachineRecord> machine) {
  if (machine->guard_up == 1) {
    EndPartGroupMotion(machine);
    return;
  }
  if (PaymentsBlocked(machine)) return;
  if (!(CurrentMachine->spec->special_action_cost < machine->energy)) return;
  PlayMachineSoundSlot(machine, kPartGroupSoundSlot, kPartGroupSound, PartGroupSoundVolume, 0,
                       ToFloat(PartGroupSoundDistance));
  machine->guard_up = 1;
  for (const i32 part : kPartGroup) SetPartAnimationMask(machine->object, part, kPartGroupChannel);
  // The last argument is what the mask routine leaves in its register, which is nothing.
  PlayAnimationMasked(machine->object, kPartGroupChannel, kPartGroupAnimation, 60, 0);
}

void EndPartGroupMotion::Body(Ptr<MachineRecord> machine) {
  if (machine->guard_up != 0) {
    machine->guard_up = 0;
    for (const i32 part : kPartGroup) {
      SetPartAnimationMask(machine->object, part, kPartGroupWithBody);
    }
    PlayMachineAnimation(machine, 1, kPartGroupChannel, 60);
  }
  StopMachineSoundSlot(machine, kPartGroupSoundSlot, 1);
}

// The countdown is stored after the switch, so the old state's leave routine sees the old one.
Ptr<MachineStateDescriptor> StartDamageKnockback::Body(Ptr<MachineRecord> machine, i32 animation,
                                                       Ptr<Vec4> push, i32 duration) {
  machine->velocity->y = 0.0f;
  machine->velocity->x = push->x;
  machine->velocity->z = push->z;
  DampHorizontalVelocity(machine, KnockbackDamping);
  const Ptr<i16> parameters = CurrentMachine->spec->animation_parameters;
  PlayAnimation(machine->object, animation, parameters[kKnockbackBlend], 0);
  const Ptr<MachineStateDescriptor> descriptor = SetMachineState(machine, 17);
  machine->state_parameter = duration;
  return descriptor;
}

Ptr<MachineStateDescriptor> StartDamageReaction::Body(Ptr<MachineRecord> machine, i32 animation,
                                                      i32 duration) {
  const Ptr<i16> parameters = CurrentMachine->spec->animation_parameters;
  PlayAnimation(machine->object, animation, parameters[kReactionBlend], 0);
  const Ptr<MachineStateDescriptor> descriptor = SetMachineState(machine, 18);
  machine->state_parameter = duration;
  return descriptor;
}

// Of the message's arguments only the first is read.
i32 HandleMachineObjectMessage::Body(Ptr<ObjectRecord> object, i32 message, Ptr<void> argument) {
  const Ptr<MachineRecord> machine = object->owner_machine;
  if (message == 2) {
    const u16 status = machine->status | kWasMessaged;
    machine->status = status;
    return status;
  }
  if (message == 1) return RegisterInSlotTable(machine, argument);
  return 2;
}

// A record counts as registered by its address and id together. The scan goes over all sixteen
// slots: the first match keeps its slot, and any later copy is emptied.
i32 RegisterInSlotTable::Body(Ptr<MachineRecord> machine, Ptr<void> record) {
  const Ptr<RegisteredRecord> registered = record.As<RegisteredRecord>();
  bool found = false;
  for (i32 k = 0; k < 16; ++k) {
    const Ptr<RegistrationSlot> slot = &machine->registrations[k];
    if (found) {
      if (slot->record == record && slot->id == registered->id) slot->record = nullptr;
      continue;
    }
    if (!slot->record) {
      const u16 id = registered->id;
      slot->record = record;
      slot->id = id;
    }
    if (slot->record == record) found = slot->id == registered->id;
  }
  return 0;
}

}  // namespace lifted
