// States timed by an animation of the machine's model, the directional move with its thrust, and
// the countdown and damping states.

#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"

namespace lifted {

GLOBAL(0x447F70, DirectionalMoveAnimations, u16[9]);  // By direction code.
GLOBAL(0x447F88, DirectionalMoveIndices, u16[9]);

namespace {

constexpr u16 kAnimationEvent = 0x0001;
constexpr u16 kTurnHeld = 0x0004;
// Halfwords of the animation parameters.
constexpr i32 kAnimation38Blend = 0xC / 2;
constexpr i32 kPart3Hold = 0xE / 2;
constexpr i32 kPart1Hold = 0x10 / 2;
constexpr i32 kPart22Hold = 0x12 / 2;
constexpr i32 kAnimation51Blend = 0x14 / 2;

}  // namespace

// From the second frame on the animation is asked for every frame, which renews its hold, and
// three parts are given holds of their own.
void RunAnimation38State::Body(Ptr<MachineRecord> machine, i32) {
  DampHorizontalVelocity(machine, CurrentMachine->spec->damping);
  ApplyTurnInput(machine, CurrentMachine->spec->turn_acceleration,
                 CurrentMachine->spec->turn_rate_limit);
  const i32 frames = machine->state_frames;
  machine->motion_events |= kAnimationEvent;
  if (frames > 0) {
    PlayAnimation(machine->object, 38,
                  CurrentMachine->spec->animation_parameters[kAnimation38Blend], 0);
    const Ptr<ModelPart> parts = machine->parts;
    const Ptr<i16> parameters = CurrentMachine->spec->animation_parameters;
    (parts + 3)->blend_length = parameters[kPart3Hold];
    (parts + 1)->blend_length = parameters[kPart1Hold];
    (parts + 22)->blend_length = parameters[kPart22Hold];
  }
  if (IsFirstChannelFinished(machine->object) != 0) SetMachineState(machine, 0);
}

// Phase 0 asks for the feedback and goes on with phase 1 in the same frame.
void RunAnimation51State::Body(Ptr<MachineRecord> machine, i32) {
  DampHorizontalVelocity(machine, CurrentMachine->spec->damping);
  const u16 phase = machine->phase;
  machine->control_enabled = 0;
  machine->motion_events |= kAnimationEvent;
  if (phase == 2) {
    if (IsFirstChannelAnimationFinished(machine->object, 51) != 0) SetMachineState(machine, 0);
    return;
  }
  if (phase >= 3) return;
  if (phase == 0) {
    const i32 strength = Trunc(Animation51FeedbackStrength);
    const i32 length = Trunc(Animation51FeedbackLength);
    StartMachineVibration(machine, strength & 0xFF, static_cast<i16>(length));
    ++machine->phase;
  }
  const i32 started = PlayAnimation(
      machine->object, 51, CurrentMachine->spec->animation_parameters[kAnimation51Blend], 0);
  if (started != 0) ++machine->phase;
}

void RunAnimation75State::Body(Ptr<MachineRecord> machine, i32) {
  if (ApplyTurnInput(machine, CurrentMachine->spec->second_turn_acceleration,
                     CurrentMachine->spec->second_turn_rate_limit) != 0) {
    machine->motion_events |= kTurnHeld;
  }
  DampHorizontalVelocity(machine, CurrentMachine->spec->damping);
  const u16 phase = machine->phase;
  if (phase != 0) return;
  if (StartAnimation75(machine) != 0) machine->phase = phase + 1;
}

i32 StartAnimation75::Body(Ptr<MachineRecord> machine) {
  PlayAnimation(machine->object, 75, 30, 0);
  return IsFirstChannelFinished(machine->object);
}

void RunChainedAnimationState::Body(Ptr<MachineRecord> machine, i32) {
  ApplyTurnInput(machine, CurrentMachine->spec->turn_acceleration,
                 CurrentMachine->spec->turn_rate_limit);
  if (machine->phase == 0) {
    StartFollowUpAnimation(machine);
    ++machine->phase;
    return;
  }
  if (IsFirstChannelFinished(machine->object) != 0) SetMachineState(machine, 0);
}

// Reads part 1 through the model's own part array.
i32 StartFollowUpAnimation::Body(Ptr<MachineRecord> machine) {
  const Ptr<ObjectRecord> model = machine->object;
  const u8 playing = (model->parts.Load() + 1)->channel_animation;
  i32 follow_up = 0;
  if (playing == 56) follow_up = 57;
  if (playing == 58) follow_up = 59;
  if (playing == 75) follow_up = 76;
  return PlayAnimation(model, follow_up, 30, 0);
}

// The first frame moves at the start speed, the later ones at the running speed.
void RunDirectionalMoveState::Body(Ptr<MachineRecord> machine, i32 direction) {
  const i32 code = direction & 0xFFFF;
  F32 speed;
  if (machine->phase == 0) {
    machine->phase = 1;
    speed = CurrentMachine->spec->dash_start_speed;
  } else {
    speed = CurrentMachine->spec->dash_speed;
  }
  ApplyTurnInput(machine, CurrentMachine->spec->turn_acceleration,
                 CurrentMachine->spec->turn_rate_limit);
  PlayAnimation(machine->object, DirectionalMoveAnimations[code], 300, 1);
  PushAlongFacing(machine, DirectionalMoveIndices[code], speed,
                  CurrentMachine->spec->dash_follow_rate);
  if (machine->held_buttons & machine->spec->thrust_binding) {
    const F32 acceleration = -CurrentMachine->spec->thrust_acceleration;
    AddClampMin(&machine->velocity->y, acceleration, -CurrentMachine->spec->thrust_speed_limit);
  } else {
    const F32 step = CurrentMachine->spec->fall_acceleration;
    AddVerticalVelocityLimited(machine, step, CurrentMachine->spec->fall_speed);
  }
}

// The state ends when the count passes below zero; only in that frame may the handlers run.
void CountDownToState0::Body(Ptr<MachineRecord> machine, i32) {
  DampHorizontalVelocity(machine, CurrentMachine->spec->damping);
  const i32 count = machine->state_parameter - 1;
  machine->state_parameter = count;
  if (count < 0) {
    SetMachineState(machine, 0);
    return;
  }
  machine->control_enabled = 0;
}

void CountDownToState8::Body(Ptr<MachineRecord> machine, i32) {
  DampHorizontalVelocity(machine, CurrentMachine->spec->air_acceleration * 0.25f);
  const i32 count = machine->state_parameter - 1;
  machine->state_parameter = count;
  if (count < 0) {
    SetMachineState(machine, 8);
    return;
  }
  machine->control_enabled = 0;
}

void DampVelocityState::Body(Ptr<MachineRecord> machine, i32) {
  DampHorizontalVelocity(machine, CurrentMachine->spec->damping);
}

}  // namespace lifted
