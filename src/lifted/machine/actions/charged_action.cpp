// The charged action: a press starts it, a charge of 90 frames grows two effects at the machine's
// pose elements 18 and 19, and the machine then enters its action mode until a second press or an
// energy lock ends it. The same record times the span of free energy and the energy lock after it.
#include "lifted/effects/pool/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Base volume and audible range of each of the action's sounds.
GLOBAL(0x49A114, StartSoundVolume, i32);
GLOBAL(0x49A144, StartSoundRange, i32);
GLOBAL(0x49A118, ChargeSoundVolume, i32);
GLOBAL(0x49A148, ChargeSoundRange, i32);
GLOBAL(0x49A11C, ModeSoundVolume, i32);
GLOBAL(0x49A14C, ModeSoundRange, i32);
GLOBAL(0x49A120, HeldModeSoundVolume, i32);
GLOBAL(0x49A150, HeldModeSoundRange, i32);
// Both are truncated to integers on use, the level then being cut to its low 8 bits.
GLOBAL(0x499894, ModeVibrationLevel, F32);
GLOBAL(0x499898, ModeVibrationLength, F32);

constexpr u64 kHasChargedAction = 0x100000, kHasFreeEnergy = 0x200000;
// Bits raised in timer_events on each update that counts the matching timer down.
constexpr u16 kFreeEnergyCounted = 0x40, kEnergyLockCounted = 0x80;
constexpr u16 kActionActiveEvent = 0x20;
// Values of the record's counter during the charge: the sound comes at 30, the second animation at
// 60 and the activation at 90.
constexpr i32 kChargeFrames = 90, kChargeSecondAnimation = 60, kChargeSound = 30;
constexpr i32 kActionAnimation = 62;
constexpr i32 kElementA = 18, kElementB = 19;
constexpr i32 kActionModeState = 16;
constexpr u16 kNoActionState = 14;
constexpr i32 kPlayerSide = 2;
constexpr i32 kHeldSoundSlot = 2, kHeldModeSound = 13;

// A binding is a mask of buttons, and any one of its bits is enough. A binding of 0 never matches.
bool Pressed(Ptr<MachineRecord> machine, u16 binding) {
  return (machine->pressed_buttons & binding) != 0;
}
bool Held(Ptr<MachineRecord> machine, u16 binding) {
  return (machine->held_buttons & binding) != 0;
}

// The charge step uses the result without a null test, so a machine that can charge must have this
// part in its specification.
Ptr<ChargedActionPart> ActionPart(Ptr<MachineRecord> machine) {
  return machine->spec->charged_action_part.Load().As<ChargedActionPart>();
}

// The charge's ratio after `counter` frames.
F32 ChargeRatio(Ptr<ActionStateRecord> record) { return ToFloat(record->counter + 1) / 90.0f; }

}  // namespace

// Advances the record by one update: first the timers, then the commands that start or end the
// action, then the step of the resulting state, and last the counter. Since the commands come
// before the step, a press runs the new state's first step in the same update.
void UpdateActionState::Body(Ptr<MachineRecord> machine, Ptr<ActionStateRecord> record) {
  // Phase and counter are saved before anything can change them, for the comparison at the end.
  const i16 phase = record->phase;
  const i16 counter = record->counter;
  const u64 flags = machine->spec->flags;
  bool test_start = true;
  // While a timer runs, the command for free energy is not looked at, so a span cannot be
  // restarted or extended.
  if (record->timers != 0) {
    if (record->free_energy_timer > 0) {
      machine->timer_events |= kFreeEnergyCounted;
      const i16 left = static_cast<i16>(record->free_energy_timer - 1);
      record->free_energy_timer = left;
      // The last counted update empties the energy and loads the lock timer, whose own countdown
      // begins on the next update. A timer of 2 therefore ends on the second update.
      if (left <= 0) {
        record->free_energy_timer = 0;
        machine->energy = 0;
        record->energy_lock_timer = static_cast<i16>(machine->spec->energy_lock_frames);
      }
    } else {
      machine->timer_events |= kEnergyLockCounted;
      const i16 left = static_cast<i16>(static_cast<u16>(record->energy_lock_timer) - 1);
      record->energy_lock_timer = left;
      if (left <= 0) {
        record->free_energy_timer = 0;
        record->energy_lock_timer = 0;
        // The end of this countdown sets the status bit rather than clearing it. While set, the
        // bit blocks the free energy command, ends an active action and turns a charge into its
        // end state.
        machine->status |= MachineRecord::kEnergyLocked;
      }
    }
  } else if ((machine->status & MachineRecord::kEnergyLocked) == 0 &&
             machine->energy_lock_timer <= 0 && (flags & kHasFreeEnergy) != 0 &&
             Held(machine, machine->spec->look_down_binding) &&
             Held(machine, machine->spec->look_up_binding) &&
             Held(machine, machine->spec->move_y_binding) &&
             Held(machine, machine->spec->move_z_binding) &&
             Pressed(machine, machine->spec->charged_action_binding)) {
    // The five-binding command starts the span of free energy, and not the action.
    record->free_energy_timer = static_cast<i16>(machine->spec->free_energy_frames);
    // The command includes a press of the charged action's own binding, which would otherwise pass
    // the start test below.
    test_start = false;
  }
  bool test_end = true;
  // Only a machine at rest can start, so presses during the start, charge or end steps are
  // ignored.
  if (test_start && (flags & kHasChargedAction) != 0 &&
      Pressed(machine, machine->spec->charged_action_binding) && record->state == kActionRest) {
    SetActionState(record, kActionStart);
    test_end = false;
  }
  if (test_end && record->state == kActionActive &&
      ((machine->status & MachineRecord::kEnergyLocked) != 0 || machine->energy_lock_timer > 0 ||
       Pressed(machine, machine->spec->charged_action_binding))) {
    CancelMachineAction(machine);
  }
  // Read again here because the commands above may have changed it. A negative state has no step.
  const i16 state = record->state;
  if (state >= 0) ActionStepTable[state](machine, record);
  // The counter advances only if phase and counter are as they were on entry. A step that changes
  // state at counter 40 leaves 0 there, so the next state's first step sees 0 and not 1.
  if (record->phase != phase) return;
  if (record->counter != counter) return;
  record->counter = static_cast<i16>(counter + 1);
}

// A change of state leaves both timers running, so a full reset has to clear them itself.
void ResetActionState::Body(Ptr<ActionStateRecord> record) {
  SetActionState(record, kActionRest);
  record->energy_lock_timer = 0;
  record->free_energy_timer = 0;
}

// Rewinds the counter and phase, by which the steps recognise their first call.
void SetActionState::Body(Ptr<ActionStateRecord> record, i32 state) {
  record->state = static_cast<i16>(state);
  record->counter = 0;
  record->phase = 0;
}

void ActionStartStep::Body(Ptr<MachineRecord> machine, Ptr<ActionStateRecord> record) {
  // Phase 0 marks the first call, so the sound plays once while the animation is requested on each
  // update until it reports a nonzero result.
  if (record->phase == 0) {
    PlayMachineSoundFwd(machine, 11, StartSoundVolume, ToFloat(StartSoundRange));
    record->phase = static_cast<i16>(record->phase + 1);
  }
  if (PlayAnimationMasked(machine->object, 0x10, kActionAnimation, 10, 0) != 0) {
    SetActionState(record, kActionCharge);
  }
}

void ActionChargeStep::Body(Ptr<MachineRecord> machine, Ptr<ActionStateRecord> record) {
  // The effects are spawned once, at counter 0, and kept in the record for the later steps to
  // place.
  if (record->counter == 0) {
    record->charge_effects[0] =
        SpawnPoseElementEffect(machine, ActionPart(machine)->charge_effect_a, kElementA);
    record->charge_effects[1] =
        SpawnPoseElementEffect(machine, ActionPart(machine)->charge_effect_b, kElementB);
  }
  // Tested on every step, so a lock or a loss of energy during the charge ends it before anything
  // is paid.
  if ((machine->status & MachineRecord::kEnergyLocked) != 0 || machine->energy_lock_timer > 0 ||
      machine->energy < CurrentMachine->spec->charged_action_cost) {
    return SetActionState(record, kActionEnd);
  }
  if (record->counter == kChargeSecondAnimation) {
    PlayAnimationMasked(machine->object, 0x80, kActionAnimation, 25, 0);
  }
  // Placed anew on each step so that the effects follow the moving pose elements. The ratio grows
  // with the counter: 1/90 at 0, 0.5 at 44 and 1 at 89.
  PlacePoseElementEffect(machine, kElementA, record->charge_effects[0], ChargeRatio(record));
  PlacePoseElementEffect(machine, kElementB, record->charge_effects[1], ChargeRatio(record));
  if (record->counter == kChargeSound) {
    PlayMachineSoundFwd(machine, 12, ChargeSoundVolume, ToFloat(ChargeSoundRange));
  }
  // The activation reads the machine's own record, which is the one being stepped.
  const Ptr<ActionStateRecord> own = machine->charged_action.As<ActionStateRecord>();
  if (own->state != kActionCharge || own->counter != kChargeFrames) return;
  // This must come before SetMachineState below, which replaces the state being tested.
  if (machine->state == kNoActionState) SuspendWeaponSlot(machine);
  // The result can be ignored: the same cost was checked against the energy earlier in this step.
  TryConsumeEnergy(machine, CurrentMachine->spec->charged_action_cost);
  AddPendingHeatDefaultScale(machine, ToFloat(machine->spec->charged_action_heat));
  SetMachineState(machine, kActionModeState);
  PlayMachineSoundFwd(machine, 2, ModeSoundVolume, ToFloat(ModeSoundRange));
  PlayMachineSoundSlot(machine, kHeldSoundSlot, kHeldModeSound, HeldModeSoundVolume, 0,
                       ToFloat(HeldModeSoundRange));
  // Resets the counter, so the next update runs the active step and the activation happens once
  // per charge.
  SetActionState(record, kActionActive);
  StartMachineVibration(machine, Trunc(ModeVibrationLevel) & 0xFF,
                        static_cast<i16>(Trunc(ModeVibrationLength)));
  const u8 mode_effect = ActionPart(machine)->mode_effect;
  record->mode_effects[0] =
      SpawnEffectSimple(mode_effect, kPlayerSide, static_cast<i8>(machine->player), nullptr,
                        &machine->pose_elements[kElementA], nullptr, nullptr)
          .As<PlacedEffect>();
  record->mode_effects[1] = SpawnEffectSimple(ActionPart(machine)->mode_effect, kPlayerSide,
                                              static_cast<i8>(machine->player), nullptr,
                                              &machine->pose_elements[kElementB], nullptr, nullptr)
                                .As<PlacedEffect>();
}

Ptr<PlacedEffect> SpawnPoseElementEffect::Body(Ptr<MachineRecord> machine, i32 effect,
                                               i32 element) {
  return SpawnEffectSimple(static_cast<i16>(effect), kPlayerSide, static_cast<i8>(machine->player),
                           nullptr, &machine->pose_elements[element], nullptr, nullptr)
      .As<PlacedEffect>();
}

// A charge effect whose spawn failed has no record to place; it is left alone.
void PlacePoseElementEffect::Body(Ptr<MachineRecord> machine, i32 element, Ptr<PlacedEffect> effect,
                                  F32 ratio) {
  const Ptr<PoseElement> at = &machine->pose_elements[element];
  Local<Matrix4> world;
  // The element's frame is combined with its node's matrix; row 3 of the product is the position
  // and the rest gives the angles.
  MatrixMultiply(world, at->node_matrix, at->frame);
  if (effect == nullptr) return;
  VectorCopy(effect->position, world->rows[3]);
  VectorToAngles(effect->angles, world);
  effect->ratio = ratio;
}

// Raises the event bit on every update of the mode. The step never ends the mode itself;
// UpdateActionState does that before the step is chosen.
void ActionActiveStep::Body(Ptr<MachineRecord> machine, Ptr<ActionStateRecord>) {
  machine->action_events |= kActionActiveEvent;
}

// Returns both animation masks to animation 0: 0x10, used by the start, and 0x80, used from
// counter 60 of the charge. Only the result for 0x10 decides when the machine is at rest and can
// start again.
void ActionEndStep::Body(Ptr<MachineRecord> machine, Ptr<ActionStateRecord> record) {
  PlayAnimationMasked(machine->object, 0x80, 0, 60, 0);
  if (PlayAnimationMasked(machine->object, 0x10, 0, 60, 0) != 0) {
    SetActionState(record, kActionRest);
  }
}

}  // namespace lifted
