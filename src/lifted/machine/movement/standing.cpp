// A machine standing, turning on the spot, idling, taking off and thrusting upward. The y axis
// points down, so an upward speed is negative.

#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"

namespace lifted {
namespace {

constexpr u16 kTurned = 0x0002;
constexpr u16 kTookOff = 0x0001;
constexpr u8 kStandingKind = 3;
// The count has to pass this, so the idle state starts at 1801.
constexpr i32 kIdleFrames = 1800;
// RunAirMoveState looks for the same number on part 22 in its first frame, to tell that the
// machine took off.
constexpr i32 kTakeOffAnimation = 35;

// One launch speed for the standing kind, another for the rest.
F32 LaunchSpeed(Ptr<MachineRecord> machine) {
  // The result is a positive size; the caller negates it to send the machine up.
  if (machine->spec->movement_class == kStandingKind)
    return CurrentMachine->spec->thrust_acceleration;
  return CurrentMachine->spec->launch_speed;
}

// The upward speed grows up to its limit.
i32 Thrust(Ptr<MachineRecord> machine) {
  PostMachineEvent1(machine);
  PostMachineEvent2(machine);
  // Both the step and the limit are negated, so the limit is a lower bound. With an acceleration
  // of 2 and a limit of 9, a speed of -8 becomes -9, not -10.
  const F32 acceleration = -CurrentMachine->spec->thrust_acceleration;
  return AddClampMin(&machine->velocity->y, acceleration,
                     -CurrentMachine->spec->thrust_speed_limit);
}

}  // namespace

// Watched input, or a match that stands still, keeps the count at 0; the state step counts it up.
void CheckIdleTimeout::Body(Ptr<MachineRecord> machine) {
  // With no ap left the count is neither cleared nor tested.
  if (machine->ap <= 0) return;
  const u16 held = machine->held_buttons;
  // Three bindings clear the count for as long as they are held, but binding738 only on the frame
  // it is pressed, so keeping it down does not hold off the timeout.
  if ((held & machine->spec->look_down_binding) || (held & machine->spec->look_up_binding) ||
      (held & machine->spec->binding73C) ||
      (machine->pressed_buttons & machine->spec->binding738)) {
    machine->state_frames = 0;
    return;
  }
  if (GameModeFlags->match_state != 0) {
    machine->state_frames = 0;
    return;
  }
  // The input lock matters in missions only; the other modes go straight to the timeout.
  if (GameModeFlags->mode != GameMode::kMission) {
    if (machine->state_frames > kIdleFrames) SuspendSlotEnterState2(machine);
    return;
  }
  if (GameModeFlags->input_locked == 1) {
    machine->state_frames = 0;
    return;
  }
  if (machine->state_frames > kIdleFrames) SuspendSlotEnterState2(machine);
}

void RunTurnState::Body(Ptr<MachineRecord> machine, i32) {
  if (machine->phase == 0) {
    // A turn starts from rest unless boost frames are still running, in which case the rate
    // carries over. The phase keeps this to the state's first frame.
    if (machine->turn_boost_frames == 0) machine->turn_rate = 0.0f;
    ++machine->phase;
  }
  // With neither turn binding held, the positive turn's animation 34 plays.
  const bool negative = machine->held_buttons & machine->spec->turn_negative_binding;
  PlayAnimation(machine->object, negative ? 33 : 34, 120, 0);
  ApplyTurnInput(machine, CurrentMachine->spec->turn_acceleration,
                 CurrentMachine->spec->turn_rate_limit);
  DampHorizontalVelocity(machine, CurrentMachine->spec->damping);
  machine->motion_events |= kTurned;
}

// Step sounds fall on three frames of the animation, so a frame held for several updates repeats
// its sound.
F32 RunAnimation47State::Body(Ptr<MachineRecord> machine, i32) {
  // The phase lets this sound start once per stay in the state.
  if (machine->phase == 0) {
    PlayMachineSoundSlot(machine, 4, 38, IdleSoundVolume, 0, ToFloat(IdleSoundDistance));
    ++machine->phase;
  }
  u8 loop = 0;
  // The standing kind gets neither the loop argument nor the step sounds.
  if (machine->spec->movement_class != kStandingKind) {
    loop = 1;
    const u16 frame = (machine->parts + 1)->channel_frame;
    if (frame == 87 || frame == 267 || frame == 377) {
      PlayMachineSoundFwd(machine, 39, StepSoundVolume, ToFloat(StepSoundDistance));
    }
  }
  const u16 pressed = machine->pressed_buttons;
  // Leaving skips the animation call, so animation 47 is not requested over the state just
  // entered; the damping below still runs.
  if ((pressed & machine->spec->binding738) || (pressed & machine->spec->binding73C)) {
    EnterMachineState0(machine);
  } else {
    PlayAnimation(machine->object, 47, 30, loop);
  }
  return DampHorizontalVelocity(machine, CurrentMachine->spec->damping);
}

// Only records the request; LaunchIfFollowUpState6 acts on it.
i32 SetFollowUpState6::Body(Ptr<MachineRecord> machine) {
  machine->next_state = 6;
  return 6;
}

i32 SetFollowUpState11::Body(Ptr<MachineRecord> machine) {
  machine->next_state = 11;
  return 11;
}

// Any other follow-up state is returned untouched, with no launch. State 8 is the one that the
// motion step lands from.
i32 LaunchIfFollowUpState6::Body(Ptr<MachineRecord> machine) {
  const u16 next = machine->next_state;
  if (next != 6) return next;
  machine->velocity->y = -LaunchSpeed(machine);
  return SetMachineState(machine, 8).address;
}

// A follow-up state set while the animation runs hands every later frame to the state-11 start.
i32 RunTakeOffState::Body(Ptr<MachineRecord> machine, i32) {
  PostMachineEvent2(machine);
  ApplyTurnInput(machine, CurrentMachine->spec->turn_acceleration,
                 CurrentMachine->spec->turn_rate_limit);
  machine->motion_events |= kTookOff;
  // While this returns 0, controls stay as they were and neither the follow-up nor the launch is
  // considered.
  if (PlayAnimation(machine->object, kTakeOffAnimation, 20, 0) == 0) return 0;
  machine->control_enabled = 0;
  // Tested before the end of the animation, so a waiting follow-up takes precedence over the
  // launch.
  if (machine->next_state != 0) return TryEnterMachineState11(machine);
  if (IsFirstChannelFinished(machine->object) == 0) return 0;
  // Sideways speed is dropped, so the machine leaves the ground straight up, whatever turn or
  // drift came before.
  machine->velocity->x = 0.0f;
  const F32 speed = CurrentMachine->spec->take_off_speed;
  machine->velocity->z = 0.0f;
  machine->velocity->w = 1.0f;
  machine->velocity->y = -speed;
  return SetMachineState(machine, 8).address;
}

i32 ThrustUpward::Body(Ptr<MachineRecord> machine) { return Thrust(machine); }

i32 StartEnergyThrustState::Body(Ptr<MachineRecord> machine) {
  // Payment comes first: when it fails, no thrust, cancel, heat or state change follows.
  if (TryConsumeEnergy(machine, CurrentMachine->spec->special_action_cost) == 0) return 0;
  // Gives the first step of upward speed at once if the binding is still held; otherwise the state
  // starts without it.
  if (machine->held_buttons & machine->spec->thrust_binding) Thrust(machine);
  CancelMachineAction(machine);
  AddPendingHeat(machine, UnsignedToFloat(CurrentMachine->spec->thrust_heat));
  // Set after the cancel, so that state 13 is the last one written here.
  return SetMachineState(machine, 13).address;
}

F32 ApproachVerticalSpeed::Body(Ptr<MachineRecord> machine) {
  // The speed changed is that of the machine passed in, while the limits come from CurrentMachine.
  // They go in as they stand, without the negation that Thrust needs, because falling is toward
  // positive y.
  const Ptr<MachineRecord> current = CurrentMachine;
  return AddVerticalVelocityLimited(machine, current->spec->fall_acceleration,
                                    current->spec->fall_speed);
}

}  // namespace lifted
