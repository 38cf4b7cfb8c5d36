// The state routines that the machine's state tables name: standing, walking, turning, steps and
// the starts of moves and jumps.
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/render/animation/routines.h"

namespace lifted {

namespace {

// Indexed by direction code without a range check. The ninth entry serves kNoDirection, because
// the walk step looks up its animation before it tests for that code.
GLOBAL(0x4483E8, WalkAnimations, i32[9]);
GLOBAL(0x448730, StepAnimations, u8[9]);
GLOBAL(0x448AA0, WalkAnimationsAlt, i32[9]);
GLOBAL(0x448768, DirectionFlags, u16[9]);

constexpr u32 kNoDirection = 8;
constexpr i32 kStandAnimation = 0;
constexpr i32 kTurnHeldAnimation = 33;
constexpr i32 kTurnAnimation = 34;
constexpr i32 kStandLength = 120;
constexpr i32 kWalkLength = 180;
constexpr i32 kStepStartLength = 8;
constexpr i32 kStepLength = 15;
constexpr i32 kStepInputFrames = 6;  // input routines run again after these
constexpr u16 kEnergyLocked = MachineRecord::kEnergyLocked;
constexpr u16 kMovedForDirection = 0x0001;
constexpr u16 kTurned = 0x0002;
// Only bits 4 and 6 of the direction flags count when two different directions are compared.
constexpr u16 kCompatibleDirections = 0x0050;
constexpr u8 kMultiPartClass = 2;
constexpr u8 kLiftClass = 3;

// The parts that the type entry's lengths go to.
constexpr i32 kTimingPart = 2;
constexpr i32 kFirstPart = 1;
constexpr i32 kSecondPart = 3;
constexpr i32 kLegPart = 21;
constexpr i32 kStepPart = 22;
constexpr i32 kFirstExtraPart = 23;
constexpr i32 kMinExtraPartCount = 25;

constexpr i32 kState1 = 1;
constexpr i32 kState3 = 3;
constexpr i32 kDirectedMove = 5;
constexpr i32 kJump = 8;

// The tuning of the machine being processed, which need not be the one being stepped.
Ptr<MachineSpec> Current() { return CurrentMachine.Load()->spec; }

// The type entry's lengths in frames: +0, +2 and +4.
i32 TypeLength(i32 index) { return Current()->animation_parameters.Load()[index]; }

// Equality, not "at least": a step that has passed the length does not count as the end.
bool PartAtEnd(Ptr<ModelPart> part) { return part->blend_step == part->blend_length; }

// Every part under the multi-part class, or parts 3 and 22 only for the twins.
void SetTypeLengths(Ptr<MachineRecord> machine, bool all_parts) {
  const Ptr<ModelPart> parts = machine->parts;
  // Once the timing part's blend has reached its end, the lengths of all the parts are left as
  // they are.
  if (PartAtEnd(&parts[kTimingPart])) return;
  parts[kSecondPart]->blend_length = TypeLength(0);
  parts[kStepPart]->blend_length = TypeLength(2);
  if (!all_parts) return;
  parts[kFirstPart]->blend_length = TypeLength(1);
  // The class comes from the machine being stepped, while the lengths come from CurrentMachine
  // through TypeLength.
  if (machine->spec->movement_class != kMultiPartClass) return;
  parts[kLegPart]->blend_length = TypeLength(1);
  const i32 count = machine->object.Load()->part_count;
  if (count < kMinExtraPartCount) return;
  // The last part is left out: with 28 parts, the loop covers 23 to 26.
  for (i32 part = kFirstExtraPart; part < count - 1; ++part) {
    parts[part]->blend_length = TypeLength(1);
  }
}

// One held direction is enough, and opposite directions held together also count.
bool DirectionHeld(Ptr<MachineRecord> machine) {
  const Ptr<MachineSpec> spec = machine->spec;
  const u16 directions =
      spec->move_w_binding | spec->move_x_binding | spec->move_y_binding | spec->move_z_binding;
  return (machine->held_buttons & directions) != 0;
}

bool EnergyLocked(Ptr<MachineRecord> machine) {
  if (machine->status & kEnergyLocked) return true;
  return machine->energy_lock_timer > 0;
}

// Adds to the events already marked and returns the whole updated word, so a step's result may
// carry more bits than its own.
u32 MarkEvent(Ptr<MachineRecord> machine, u16 bit) {
  const u16 events = machine->motion_events | bit;
  machine->motion_events = events;
  return events;
}

}  // namespace

// The type entry's lengths are written after the animation call, so they replace blend lengths set
// before. The other steps that use SetTypeLengths keep this order.
F32 StandStateStep::Body(Ptr<MachineRecord> machine) {
  PlayAnimation(machine->object, kStandAnimation, kStandLength, 0);
  SetTypeLengths(machine, true);
  return DampHorizontalVelocity(machine, Current()->damping);
}

// Turning applies with or without a direction. With kNoDirection the machine is then damped and
// the result is 0; otherwise it is pushed and the moved event is marked.
u32 WalkStateStep::Body(Ptr<MachineRecord> machine, u32 direction) {
  const u32 d = direction & 0xFFFF;
  PlayAnimation(machine->object, WalkAnimations[static_cast<i32>(d)], kWalkLength, 1);
  SetTypeLengths(machine, true);
  ApplyTurnInput(machine, Current()->turn_acceleration, Current()->turn_rate_limit);
  if (d == kNoDirection) {
    DampHorizontalVelocity(machine, Current()->damping);
    return 0;
  }
  PushAlongFacing(machine, static_cast<i32>(d), Current()->push_scale, Current()->speed_limit);
  return MarkEvent(machine, kMovedForDirection);
}

// Runs in two phases. The first call stores and starts the animation, then returns; later calls
// continue it from state_frames, move the machine by root motion and finally leave for the queued
// state. The moved event is marked before the phase test, so the first call marks it too.
void DirectedStepStateStep::Body(Ptr<MachineRecord> machine, u32 direction) {
  const u32 d = direction & 0xFFFF;
  const u8 animation = StepAnimations[static_cast<i32>(d)];
  const Ptr<ModelPart> parts = machine->parts;
  // Must be read before the animation call below, so that the later comparison sees what the step
  // part was playing until now.
  const u8 old = parts[kStepPart]->channel_animation;
  if (d != kNoDirection) MarkEvent(machine, kMovedForDirection);
  const u16 phase = machine->phase;
  // Control is turned off on each call and given back further down only when state_frames is at
  // least 7.
  machine->control_enabled = 0;
  if (phase == 0) {
    machine->state_words[0] = animation;
    PlayAnimation(machine->object, animation, kStepStartLength, 0);
    machine->phase = static_cast<u16>(phase + 1);
    return;
  }
  PlayAnimationFrom(machine->object, animation, machine->state_frames, kStepLength, 0);
  const i32 step_length = TypeLength(2);
  // The lengths are rewritten only when the animation changed or the step part's length no longer
  // matches the type entry.
  if (animation != old || parts[kStepPart]->blend_length != step_length) {
    parts[kSecondPart]->blend_length = TypeLength(0);
    parts[0]->blend_length = TypeLength(0);
    parts[kStepPart]->blend_length = TypeLength(2);
  }
  if (machine->state_frames > kStepInputFrames) machine->control_enabled = 1;
  // With a channel length of 20, root motion runs while state_frames is below 19, and at 19 the
  // state changes.
  if (machine->state_frames < parts[kStepPart]->channel_length - 1) {
    ApplyRootMotion(machine);
    return;
  }
  // A next_state of 0 means that nothing is queued, and state 3 follows.
  const u16 next = machine->next_state;
  SetMachineState(machine, next != 0 ? next : kState3);
}

// State 7 is tried before the energy lock is looked at, so the lock tested here stops only the
// jump. The result is 1 when either state was entered.
i32 TryStartJump::Body(Ptr<MachineRecord> machine) {
  if (TryEnterMachineState7(machine) != 0) return 1;
  if (EnergyLocked(machine)) return 0;
  // Replaces the vertical velocity instead of adding to it; the jump's lift is negative y.
  machine->velocity->y = -Current()->thrust_acceleration;
  SetMachineState(machine, kJump);
  return 1;
}

// Only records the wish. The state changes when EnterPendingState runs or when the directed step
// reaches its end.
i32 QueuePendingState5::Body(Ptr<MachineRecord> machine) {
  machine->next_state = kDirectedMove;
  return kDirectedMove;
}

// Unlike the end of the directed step, this has no fallback: a next_state of 0 is passed on as
// state 0.
Ptr<MachineStateDescriptor> EnterPendingState::Body(Ptr<MachineRecord> machine) {
  return SetMachineState(machine, machine->next_state);
}

// State 7 is tried even when no direction is held. After that, both a held direction and an
// unlocked energy supply are needed.
i32 TryStartDirectedMove::Body(Ptr<MachineRecord> machine) {
  if (TryEnterMachineState7(machine) != 0) return 1;
  if (!DirectionHeld(machine)) return 0;
  if (EnergyLocked(machine)) return 0;
  SetMachineState(machine, kDirectedMove);
  return 1;
}

Ptr<MachineStateDescriptor> EnterState1::Body(Ptr<MachineRecord> machine) {
  return SetMachineState(machine, kState1);
}

// The order of the arguments matters: kNoDirection as the first gives 0 even when the second
// equals it. Two different codes match if they share bit 4 or 6, so flags 0x0011 and 0x0030 match
// through 0x0010, while sharing only 0x0001 is not enough.
i32 DirectionCodesCompatible::Body(u32 first, u32 second) {
  if (first == kNoDirection) return 0;
  if (first == second) return 1;
  const u16 a = DirectionFlags[static_cast<i32>(first)];
  const u16 b = DirectionFlags[static_cast<i32>(second)];
  return (a & b & kCompatibleDirections) != 0 ? 1 : 0;
}

// The twins brake by a quarter of the push, and push with the values that class 3 replaces.
F32 StandStateStepAlt::Body(Ptr<MachineRecord> machine) {
  PlayAnimation(machine->object, kStandAnimation, kStandLength, 1);
  SetTypeLengths(machine, false);
  return DampHorizontalVelocity(machine, 0.25f * Current()->air_acceleration);
}

u32 TurnStateStep::Body(Ptr<MachineRecord> machine) {
  // The turn rate is reset only on the first call, so later calls let the turn input carry on from
  // the rate already reached.
  if (machine->phase == 0) {
    machine->turn_rate = 0.0f;
    machine->phase = 1;
  }
  const bool held = machine->held_buttons & machine->spec->turn_negative_binding;
  // Animation 34 is also the choice when no turn button is held.
  PlayAnimation(machine->object, held ? kTurnHeldAnimation : kTurnAnimation, kStandLength, 0);
  ApplyTurnInput(machine, Current()->turn_acceleration, Current()->turn_rate_limit);
  DampHorizontalVelocity(machine, 0.25f * Current()->air_acceleration);
  return MarkEvent(machine, kTurned);
}

// Follows the same path as WalkStateStep, but sets only the lengths of parts 3 and 22 and takes
// its push, limit and braking from the air values.
u32 WalkStateStepAlt::Body(Ptr<MachineRecord> machine, u32 direction) {
  const u32 d = direction & 0xFFFF;
  PlayAnimation(machine->object, WalkAnimationsAlt[static_cast<i32>(d)], kWalkLength, 1);
  SetTypeLengths(machine, false);
  ApplyTurnInput(machine, Current()->turn_acceleration, Current()->turn_rate_limit);
  if (d == kNoDirection) {
    DampHorizontalVelocity(machine, 0.25f * Current()->air_acceleration);
    return 0;
  }
  PushAlongFacing(machine, static_cast<i32>(d), Current()->air_acceleration,
                  Current()->air_speed_limit);
  return MarkEvent(machine, kMovedForDirection);
}

// Jumps without testing the energy lock or trying state 7, so such conditions are the caller's to
// check.
Ptr<MachineStateDescriptor> StartJump::Body(Ptr<MachineRecord> machine) {
  DampHorizontalVelocity(machine, 0.25f * Current()->air_acceleration);
  machine->velocity->y = -Current()->thrust_acceleration;
  return SetMachineState(machine, kJump);
}

// The energy lock blocks both outcomes here, and state 7 is not tried. A held direction takes
// precedence over the jump, so 0 means locked and nothing changed.
i32 TryStartMoveOrJump::Body(Ptr<MachineRecord> machine) {
  if (EnergyLocked(machine)) return 0;
  if (DirectionHeld(machine)) {
    SetMachineState(machine, kDirectedMove);
    return 1;
  }
  machine->velocity->y = -Current()->thrust_acceleration;
  SetMachineState(machine, kJump);
  return 1;
}

// The jump body of the pending-jump start, done here itself.
Ptr<MachineStateDescriptor> JumpIfDirectionHeld::Body(Ptr<MachineRecord> machine) {
  // A null result means that neither the velocity nor the state was touched.
  if (!DirectionHeld(machine)) return nullptr;
  const u8 movement_class = machine->spec->movement_class;
  // The class is read from the machine's own spec, but the lift value comes from the current
  // machine's.
  const F32 lift = movement_class == kLiftClass ? Current()->thrust_acceleration.Load()
                                                : Current()->launch_speed.Load();
  machine->velocity->y = -lift;
  return SetMachineState(machine, kJump);
}

}  // namespace lifted
