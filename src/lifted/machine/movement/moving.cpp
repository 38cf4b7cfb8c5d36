// A machine moving in the held direction on the ground and in the air, braking to a stop, and
// the short state that plays animation 0.

#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/records.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"

namespace lifted {

GLOBAL(0x447DD0, TimedMoveAnimations, i32[9]);   // By direction code.
GLOBAL(0x447DF8, AnimationDirections, i32[78]);  // By animation.
GLOBAL(0x447F30, AirMoveAnimations, i32[9]);     // By direction code.

namespace {

constexpr i32 kNoDirection = 8;
constexpr u16 kTimedFollowUp = 5;
constexpr i32 kTimedMoveBlend = 6 / 2;  // Halfwords of the animation parameters.
constexpr i32 kBrakeBlend = 8 / 2;
constexpr i32 kTakeOffBlend = 10 / 2;
constexpr u8 kTakeOffAnimation = 35;
constexpr i32 kRise = 36;
constexpr i32 kFall = 37;
constexpr i32 kTurnNegative = 69;
constexpr i32 kTurnPositive = 70;

// The braking map's own code after its jump: a return every 8 bytes, each setting in its delay
// slot 25 more than its number (the last 25 again), and before the first the jump's delay slot.
constexpr u32 kBrakeJumpDelaySlot = 0x141C1C;
constexpr u32 kFirstBrakeReturn = 0x141C20;
constexpr u32 kLastBrakeReturn = 0x141C60;
constexpr u32 kLastBrakeValue = 0x141C64;  // Runs on into the next routine.
constexpr u32 kAfterBrakeMap = 0x141C68;

}  // namespace

i32 DirectionCodeOfPart1Animation::Body(Ptr<MachineRecord> machine) {
  const u8 animation = (machine->parts + 1)->channel_animation;
  if (animation <= 77) return AnimationDirections[animation];
  return kNoDirection;
}

// While its follow-up state is 5, the machine goes the held way; once nothing has been held for
// long enough, or the follow-up changed, it goes the way its animation shows. It leaves for
// state 6 when the exit count runs out, which it starts on the 16th frame unless it is going the
// held way with energy to spend.
void RunDirectionalTimedState::Body(Ptr<MachineRecord> machine, i32 direction) {
  u16 code = static_cast<u16>(direction);
  PostMachineEvent1(machine);
  PostMachineEvent2(machine);
  SetEvent4ForKind0(machine);
  if (machine->state_frames == 0) {
    machine->state_words[0] = 0;
    machine->next_state = kTimedFollowUp;
    machine->state_words[1] = 0;
  }
  const u16 follow_up = machine->next_state;
  if (follow_up == kTimedFollowUp) {
    const i32 idle = machine->state_words[0];
    if (ToFloat(idle) < CurrentMachine->spec->timed_move_frames) {
      machine->state_words[0] = code == kNoDirection ? idle + 1 : 0;
    }
  }
  if (code == kNoDirection || follow_up != kTimedFollowUp ||
      ToFloat(machine->state_words[0]) >= CurrentMachine->spec->timed_move_frames) {
    code = static_cast<u16>(DirectionCodeOfPart1Animation(machine));
  }
  const Ptr<i16> parameters = CurrentMachine->spec->animation_parameters;
  PlayAnimation(machine->object, TimedMoveAnimations[code], parameters[kTimedMoveBlend], 0);
  ApplyTurnInput(machine, CurrentMachine->spec->turn_acceleration,
                 CurrentMachine->spec->turn_rate_limit);
  PushAlongFacing(machine, code, CurrentMachine->spec->push_scale,
                  CurrentMachine->spec->speed_limit);
  if (machine->next_state == kTimedFollowUp && !PaymentsBlocked(machine) &&
      ToFloat(machine->state_words[0]) < CurrentMachine->spec->timed_move_frames) {
    return;
  }
  if (machine->state_frames >= 16) {
    const i32 exit = machine->state_words[1] + 1;
    machine->state_words[1] = exit;
    if (ToFloat(exit) > CurrentMachine->spec->timed_move_frames) {
      SetMachineState(machine, 6);
      machine->control_enabled = 0;
    }
  }
}

// A machine that took off shows the rise for as long as it picks no other animation.
i32 RunAirMoveState::Body(Ptr<MachineRecord> machine, i32 direction) {
  const u16 code = static_cast<u16>(direction);
  if (machine->state_frames == 0) {
    machine->state_bytes[0] = (machine->parts + 22)->channel_animation == kTakeOffAnimation;
  }
  ApplyTurnInput(machine, CurrentMachine->spec->turn_acceleration,
                 CurrentMachine->spec->turn_rate_limit);
  i32 animation;
  if (code == kNoDirection) {
    const u16 held = machine->held_buttons;
    if (held & machine->spec->turn_negative_binding) {
      animation = kTurnNegative;
    } else if (held & machine->spec->turn_positive_binding) {
      animation = kTurnPositive;
    } else if (!PaymentsBlocked(machine) && (held & machine->spec->thrust_binding)) {
      animation = kRise;
    } else if (machine->state_bytes[0] == 0) {
      animation = kFall;
    } else {
      animation = machine->velocity->y <= 0.0f ? kRise : kFall;
    }
    DampHorizontalVelocity(machine, CurrentMachine->spec->air_acceleration * 0.25f);
  } else {
    animation = AirMoveAnimations[code];
    PushAlongFacing(machine, code, CurrentMachine->spec->air_acceleration,
                    CurrentMachine->spec->air_speed_limit);
  }
  if (animation != kRise) machine->state_bytes[0] = 0;
  if (machine->state_bytes[0] != 0) {
    const Ptr<i16> parameters = CurrentMachine->spec->animation_parameters;
    return PlayAnimation(machine->object, kRise, parameters[kTakeOffBlend], 0);
  }
  return PlayAnimation(machine->object, animation, 180, 0);
}

// The stop animation starts from its first frame once the state is 21 frames old and the machine
// slow enough, and 17 frames later the machine stands. The phase changes in the frame that clears
// the count, so the state step does not count that frame.
void RunBrakeToStopState::Body(Ptr<MachineRecord> machine, i32) {
  ApplyTurnInput(machine, CurrentMachine->spec->turn_acceleration,
                 CurrentMachine->spec->turn_rate_limit);
  DampHorizontalVelocity(machine, CurrentMachine->spec->damping);
  const F32 x = machine->velocity->x;
  const F32 z = machine->velocity->z;
  const F32 sum = x * x + z * z;
  const F32 speed = sum > 0.0f ? Sqrt(sum) : 0.0f;
  const i32 animation = BrakeAnimationOfPart22(machine);
  const u16 phase = machine->phase;
  if (phase == 0) {
    PlayAnimationKeep(machine->object, animation,
                      CurrentMachine->spec->animation_parameters[kBrakeBlend], 0);
    if (machine->state_frames >= 21 && speed <= StoppedSpeed) {
      PlayAnimationFrom(machine->object, animation, 0,
                        CurrentMachine->spec->animation_parameters[kBrakeBlend], 0);
      machine->state_frames = 0;
      ++machine->phase;
      return;
    }
    PostMachineEvent1(machine);
    SetEvent4ForKind0(machine);
  } else if (phase == 1) {
    if (machine->state_frames >= 17) SetMachineState(machine, 0);
  }
}

// The game's table sends animations 17 to 32 to one of the returns; a word that names a value
// instruction sets that value and runs on into the next return, which sets its own.
i32 BrakeAnimationOfPart22::Body(Ptr<MachineRecord> machine) {
  const u32 index = (machine->parts + 22)->channel_animation - 17u;
  if (index >= 16) return 25;
  u32 at = BrakeAnimationJumps[static_cast<i32>(index)];
  for (;;) {
    if (at == kBrakeJumpDelaySlot) {
      at = kFirstBrakeReturn;
    } else if (at == kLastBrakeReturn) {
      return 25;
    } else if (at == kLastBrakeValue) {
      return Self.JumpTo(kAfterBrakeMap, machine);
    } else if (at >= kFirstBrakeReturn && at < kLastBrakeReturn &&
               at % 8 == kFirstBrakeReturn % 8) {
      return 25 + static_cast<i32>((at - kFirstBrakeReturn) / 8);
    } else if (at > kFirstBrakeReturn && at < kLastBrakeReturn && at % 8 == 4) {
      at += 4;
    } else {
      return Self.JumpTo(at, machine);
    }
  }
}

void RunAnimation0State::Body(Ptr<MachineRecord> machine, i32) {
  DampHorizontalVelocity(machine, CurrentMachine->spec->damping);
  PlayAnimation(machine->object, 0, 500, 0);
  if (machine->state_frames < 8) machine->control_enabled = 0;
  if (machine->state_frames >= 40) EnterMachineState0(machine);
}

}  // namespace lifted
