// The action part: its record set up from the part's definition, the driver that engages and
// disengages it on its button and runs its handler each frame, and the action types: boosts
// (a dash, a lift, a turn), a linked volley after each weapon volley, and automatic fire.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/models/routines.h"

namespace lifted {

namespace {

// An action part runs as a small state machine. SetUpPartAction clears the record and lets the
// type's init routine store its hooks and handlers; UpdatePartAction then runs the current handler
// at each call. Handlers change through SetPartActionHandler, which restarts phase and counter, so
// a handler can take phase 0 as its first step. Boosts move the machine from within their handler,
// while the volley and automatic fire types place a firing routine in a hook of the machine.
// Set-up has to come first, because the handlers and firing routines use the pose elements it
// builds.
GLOBAL(0x49A198, BoostSoundVolume, i32);
GLOBAL(0x49A19C, BoostSoundRange, i32);
GLOBAL(0x4D7144, TurnBoostRatePositiveSide, F32);  // side 0
GLOBAL(0x4D7148, TurnBoostRateNegativeSide, F32);  // side 1
GLOBAL(0x4D714C, TurnSteerHigh, F32);
GLOBAL(0x4D7150, TurnSteerLow, F32);
GLOBAL(0x4D7154, TurnEndPositive, F32);
GLOBAL(0x4D7158, TurnEndPositiveRate, F32);
GLOBAL(0x4D715C, TurnEndNegative, F32);
GLOBAL(0x4D7160, TurnEndNegativeRate, F32);

// The effect entries of the action part's effect pair, of which the turn boost sets the colours.
struct PartEffectPairView : Record {
  // A second view of the memory that LoadMountedEffectSpecPair fills, not a record of its own.
  SIZE(0xB0);
  FIELD(0x10, first, F32[3]);
  FIELD(0x60, second, F32[3]);
};

constexpr i32 kActionPartItem = 4;
constexpr i32 kPlayerSide = 2;
constexpr i32 kBoostSound = 50;
constexpr i32 kBoostDirection = 5;
constexpr u16 kBoostEvent = 0x40;
constexpr i32 kOpenAnimation = 1, kCloseAnimation = 2;
constexpr i32 kFirstJoint = 2;  // of the machine's joint poses, the action part's four

Ptr<PartActionRecord> RecordOf(Ptr<MachineRecord> machine) {
  return machine->part_action.As<PartActionRecord>();
}
Ptr<ObjectRecord> FirstPartObject(Ptr<MachineRecord> machine) {
  return machine->attached_objects[2];
}
Ptr<ObjectRecord> SecondPartObject(Ptr<MachineRecord> machine) {
  return machine->attached_objects[3];
}
// Joint 0 is therefore joint_poses[2] and joint 3 is joint_poses[5].
Ptr<u8> Joint(Ptr<MachineRecord> machine, i32 i) { return machine->joint_poses[kFirstJoint + i]; }
Ptr<WeaponItem> ActionItem(Ptr<MachineRecord> machine) {
  return &machine->spec->weapon_items[kActionPartItem];
}

// Handlers of a signature other than the driver's, stored in its handler words.
template <class R, class... A>
PartActionHandler AsHandler(Fn<R(A...)> routine) {
  // Only the type changes. UpdatePartAction ignores what a handler returns, so a routine with a
  // result can be stored as one without.
  return routine.template As<void(Ptr<MachineRecord>, Ptr<PartActionRecord>)>();
}
template <class R, class... A>
PartActionHook AsHook(Fn<R(A...)> routine) {
  return routine.template As<i32(Ptr<MachineRecord>, Ptr<PartActionRecord>)>();
}

}  // namespace

i32 SetUpPartAction::Body(Ptr<MachineRecord> machine, Ptr<PartActionDefinition> definition) {
  const Ptr<PartActionRecord> record = RecordOf(machine);
  // Null hooks have a meaning later: EngagePartAction and DisengagePartAction then fall back to
  // the opening and closing animation steps.
  MemoryFill(record, 0, SizeOf<PartActionRecord>());
  if (definition == nullptr) {
    record->type = kNoPartAction;
    return kNoPartAction;
  }
  record->type = definition->type;
  // The type indexes PartActionInitTable below, so one past its range is turned into no action.
  if (record->type >= kPartActionTypes) {
    record->type = kNoPartAction;
    return kNoPartAction;
  }
  record->element_count = 0;
  // Two selectors on two objects give up to four elements, in the order 12 first, 12 second, 13
  // first, 13 second. The turn boost tries eight combinations, of which the first four that can be
  // built are kept.
  const i32 last = definition->type == kTurnBoost ? 15 : 13;
  for (i32 selector = 12; selector <= last; ++selector) {
    LoopHead();
    AddPartActionPoseElement(record, FirstPartObject(machine), ToFloat(selector));
    AddPartActionPoseElement(record, SecondPartObject(machine), ToFloat(selector));
  }
  return PartActionInitTable[definition->type](machine, record, definition, PartActionInitTable);
}

i32 AddPartActionPoseElement::Body(Ptr<PartActionRecord> record, Ptr<ObjectRecord> object,
                                   F32 selector) {
  if (object == nullptr) return 0;
  const u8 count = record->element_count;
  if (count > 3) return 0;
  // The frame is built directly in the next free slot and the count grows only on success, so a
  // failed slot is used again by the next try.
  if (BuildMarkerFrame(&record->elements[count], object, 0, selector) == 0) return 0;
  record->element_count = static_cast<u8>(record->element_count + 1);
  return 1;
}

// The counter counts the frames in which the handler left phase and counter alone.
i32 UpdatePartAction::Body(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record) {
  // Both values are read before the button is handled, so a restart by engaging counts as a
  // change. If the counter stood at 37 and a new handler sets it to 0, it stays 0 for this call
  // and counts up from the next.
  const i16 phase = record->phase;
  const i16 counter = record->counter;
  if (machine->pressed_buttons & machine->spec->part_action_binding) {
    if (record->active != 0) {
      DisengagePartAction(machine, record);
    } else {
      EngagePartAction(machine, record);
    }
  }
  // Read after the button, so a handler installed by engaging already runs in the same call.
  const PartActionHandler handler = record->handler;
  if (handler) handler(machine, record);
  const i16 phase_now = record->phase;
  if (phase_now != phase) return phase_now;
  const i16 counter_now = record->counter;
  if (counter_now != counter) return counter_now;
  record->counter = static_cast<i16>(counter + 1);
  return counter;
}

i32 EngagePartAction::Body(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record) {
  const PartActionHook hook = record->engage_hook;
  if (hook) {
    // A hook that returns 0 refuses, and the part stays as it was. The function still returns 1,
    // so its result does not tell whether the part engaged.
    if (hook(machine, record) != 0) record->active = 1;
  } else {
    SetPartActionHandler(record, AsHandler(PartActionEngageStep));
    record->active = 1;
  }
  return 1;
}

i32 DisengagePartAction::Body(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record) {
  const PartActionHook hook = record->disengage_hook;
  if (hook) {
    // A refusing hook leaves the action running, which is how a boost ignores a second press. The
    // path without a hook returns 0 although it does disengage.
    const i32 accepted = hook(machine, record);
    if (accepted != 0) record->active = 0;
    return accepted;
  }
  SetPartActionHandler(record, AsHandler(PartActionDisengageStep));
  record->active = 0;
  return 0;
}

void SetPartActionHandler::Body(Ptr<PartActionRecord> record, PartActionHandler handler) {
  record->handler = handler;
  record->counter = 0;
  record->phase = 0;
}

void PlayPartObjectsAnimation::Body(Ptr<MachineRecord> machine, i32 animation, i32 blend_length,
                                    i32 loop) {
  PlayAnimation(FirstPartObject(machine), animation, blend_length, loop);
  PlayAnimation(SecondPartObject(machine), animation, blend_length, loop);
}

// Only the second part object decides.
i32 IsPartObjectAnimationDone::Body(Ptr<MachineRecord> machine) {
  // Without a second object there is nothing to wait for, so the engage and disengage steps move
  // on at once.
  if (SecondPartObject(machine) == nullptr) return 1;
  return IsFirstChannelFinished(SecondPartObject(machine));
}

void PartActionEngageStep::Body(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record) {
  PlayPartObjectsAnimation(machine, kOpenAnimation, 10, 0);
  if (IsPartObjectAnimationDone(machine) != 0) {
    // The engaged handler takes over with phase and counter at 0, from the next update on.
    SetPartActionHandler(record, record->engaged_handler);
  }
}

void PartActionDisengageStep::Body(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record) {
  // Cleared before the closing animation is finished, so no volley or automatic shot is fired
  // through these hooks while the part closes.
  machine->volley_hook = nullptr;
  machine->auto_fire_hook = nullptr;
  PlayPartObjectsAnimation(machine, kCloseAnimation, 10, 0);
  if (IsPartObjectAnimationDone(machine) != 0) SetPartActionHandler(record, nullptr);
}

// An action that never engages: its engage hook always refuses.
void InitInertPartAction::Body(Ptr<MachineRecord>, Ptr<PartActionRecord> record) {
  record->engage_hook = AsHook(ReturnZeroCopy148F70);
  record->engaged_handler = AsHandler(ReturnZeroCopy148F78);
  record->disengage_hook = AsHook(ReturnZeroCopy148F80);
  SetPartActionHandler(record, AsHandler(PartActionIdleStep));
}

i32 PartActionIdleStep::Body(Ptr<MachineRecord>, Ptr<PartActionRecord> record) {
  // The cooldown runs down only in this step, so for a boost it starts once the burst is over: a
  // value of 30 takes 30 idle calls.
  const i16 cooldown = record->cooldown;
  i32 left = 0;
  if (cooldown != 0) {
    left = static_cast<i16>(cooldown - 1);
    record->cooldown = static_cast<i16>(left);
  }
  // A boost's disengage hook refuses, so this is what clears active after a burst and lets the
  // next press engage again.
  record->active = 0;
  return left;
}

// Boosts.

void InitBoostPartAction::Body(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record,
                               Ptr<PartActionDefinition> definition) {
  const Ptr<u8> pair = machine->effect_pairs[2];
  // The load has to precede the colours below, which are written into the same memory and would be
  // overwritten by it.
  LoadMountedEffectSpecPair(pair.As<MountedEffectSpecPair>(), definition->effect_descriptor);
  if (record->type == kTurnBoost) {
    const Ptr<PartEffectPairView> colours = pair.As<PartEffectPairView>();
    colours->second[0] = 120.0f;
    colours->second[1] = 180.0f;
    colours->second[2] = 255.0f;
    colours->first[0] = 120.0f;
    colours->first[1] = 180.0f;
    colours->first[2] = 255.0f;
  }
  if (record->element_count != 0) {
    // Effect pair i is tied to pose element i. The element count is at most four, which matches
    // the four joints reserved for the part.
    for (i32 i = 0; i < record->element_count; ++i) {
      LoopHead();
      InitMountedEffectPair(Joint(machine, i).As<MountedEffectPair>(),
                            pair.As<MountedEffectSpecPair>(), record->elements[i]->node_matrix,
                            (&record->elements[i]).As<Matrix4>());
    }
  }
  if (record->type == kTurnBoost) {
    record->engage_hook = StartTurnBoostAction;
  } else {
    record->engage_hook = StartBoostAction;
  }
  record->engaged_handler = BoostActionStep;
  record->disengage_hook = AsHook(ReturnZeroCopy148F68);
  SetPartActionHandler(record, AsHandler(PartActionIdleStep));
}

namespace {

// The two start hooks agree up to the loading of the cooldown.
bool PayForBoost(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record) {
  // Tested before the energy is taken, so a press during the cooldown costs nothing.
  if (record->cooldown != 0) return false;
  const i32 cost = CurrentMachine->spec->boost_burst_cost;
  if (TryConsumeEnergy(machine, cost) == 0) return false;
  // Loaded at the start of the boost but not counted down until PartActionIdleStep is the handler
  // again.
  record->cooldown = machine->spec->part_action_parameter;
  return true;
}

}  // namespace

i32 StartBoostAction::Body(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record) {
  if (!PayForBoost(machine, record)) return 0;
  ResetMountedEffectPair(Joint(machine, 0).As<MountedEffectPair>());
  CopyMountedEffectPairMirrored(Joint(machine, 1).As<MountedEffectPair>(),
                                Joint(machine, 0).As<MountedEffectPair>());
  // Set directly, so a boost skips the opening animation. The returned 1 makes EngagePartAction
  // mark the part active.
  SetPartActionHandler(record, BoostActionStep);
  return 1;
}

// The side of the turn follows the last turn input: after the binding toward increasing yaw,
// side 0.
i32 StartTurnBoostAction::Body(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record) {
  if (!PayForBoost(machine, record)) return 0;
  if (machine->last_turn_positive != 0) {
    record->turn_side = 0;
    // One pair of jets works per side, the second copied mirrored from the first: joints 0 and 3
    // for side 0, joints 1 and 2 for side 1.
    ResetMountedEffectPair(Joint(machine, 0).As<MountedEffectPair>());
    CopyMountedEffectPairMirrored(Joint(machine, 3).As<MountedEffectPair>(),
                                  Joint(machine, 0).As<MountedEffectPair>());
  } else {
    record->turn_side = 1;
    ResetMountedEffectPair(Joint(machine, 1).As<MountedEffectPair>());
    CopyMountedEffectPairMirrored(Joint(machine, 2).As<MountedEffectPair>(),
                                  Joint(machine, 1).As<MountedEffectPair>());
  }
  SetPartActionHandler(record, BoostActionStep);
  return 1;
}

namespace {

// An end angle passed: the rate that would bring the turn back is applied (and turned into 0 by
// the decay, which keeps the overshoot), and the burst is made to end.
void EndTurnAt(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record, F32 end, F32 rate,
               F32 limit) {
  machine->turn_rate = end - record->turn_angle;
  DecayTurnRateByDirection(machine, 0.0f, limit);
  record->turn_frames = 0;
  // One more than the burst length, so the end test at the bottom of BoostActionStep succeeds in
  // this same call.
  record->counter_bits = static_cast<u16>(machine->spec->boost_burst_frames + 1);
  machine->turn_rate = rate;
}

void StepTurnBoost(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record, F32 speed) {
  const F32 limit = machine->spec->boost_speed * 0.0625f;
  record->turn_frames = static_cast<u16>(record->turn_frames + 1);
  // This changes the rate only. The decay call further down, with a step of 0, clamps it and adds
  // it to the yaw.
  AccelerateTurnRateByDirection(machine, speed, limit);
  const F32 angle = record->turn_angle;
  if (angle < TurnSteerHigh && TurnSteerLow < angle) {
    // The machine shows the turn input of its spin to what reads the buttons later.
    const Ptr<MachineSpecification> spec = machine->spec;
    // The opposite binding is cleared as well, so the two turn inputs do not show together.
    if (machine->turn_rate > 0.0f) {
      machine->held_buttons = static_cast<u16>(
          (machine->held_buttons & ~spec->turn_negative_binding) | spec->turn_positive_binding);
    } else {
      machine->held_buttons = static_cast<u16>(
          (machine->held_buttons & ~spec->turn_positive_binding) | spec->turn_negative_binding);
    }
  }
  DecayTurnRateByDirection(machine, 0.0f, limit);
  // Sums the rates applied so far, which makes it the turn covered since the start, for comparison
  // with the end angles.
  record->turn_angle = record->turn_angle + machine->turn_rate;
  if (TurnEndPositive < record->turn_angle) {
    EndTurnAt(machine, record, TurnEndPositive, TurnEndPositiveRate, limit);
  }
  if (record->turn_angle < TurnEndNegative) {
    EndTurnAt(machine, record, TurnEndNegative, TurnEndNegativeRate, limit);
  }
}

}  // namespace

void BoostActionStep::Body(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record) {
  F32 speed;
  if (record->phase != 0) {
    // The first call gives the full boost speed and later ones a sixteenth of the sustain speed.
    // With 10 sustain and 20 burst frames, counters 0 to 10 sustain, 11 to 20 push with 0, and 21
    // ends the boost.
    speed = machine->spec->boost_sustain_frames < record->counter
                ? F32(0.0f)
                : machine->spec->boost_sustain_speed * 0.0625f;
  } else {
    speed = machine->spec->boost_speed;
    PlayMachineSoundFwd(machine, kBoostSound, BoostSoundVolume, ToFloat(BoostSoundRange));
    if (record->type == kTurnBoost) {
      speed = machine->spec->boost_speed * 0.0625f;
      const bool second_side = record->turn_side != 0;
      const F32 rate =
          second_side ? TurnBoostRateNegativeSide.Load() : TurnBoostRatePositiveSide.Load();
      machine->turn_rate = rate;
      // Starts from the first rate rather than 0, so that rate is part of the sum checked against
      // the end angles.
      record->turn_angle = rate;
      record->turn_side = second_side ? 1 : 0;
      record->turn_frames = 0;
    }
    // Leaving phase 0 keeps the sound and the starting values to the first call. UpdatePartAction
    // sees the change and leaves the counter at 0.
    record->phase = static_cast<i16>(static_cast<u16>(record->phase) + 1);
  }
  machine->action_events |= kBoostEvent;
  // The lift and dash calls are made even when the speed is 0, so their velocity limit still
  // applies during the coasting frames.
  switch (record->type) {
    case kLiftBoost: AddVerticalVelocityLimited(machine, speed, machine->spec->boost_speed); break;
    case kDashBoost:
      PushAlongFacing(machine, kBoostDirection, speed, machine->spec->boost_speed);
      break;
    case kTurnBoost: StepTurnBoost(machine, record, speed); break;
    default: break;
  }
  if (machine->spec->boost_burst_frames < record->counter) {
    record->turn_frames = 0;
    // Takes back the event set earlier in this call, so the last step does not report a boost.
    machine->action_events &= static_cast<u16>(~kBoostEvent);
    SetPartActionHandler(record, AsHandler(PartActionIdleStep));
  }
}

// Linked volleys.

void InitLinkedVolleyPartAction::Body(Ptr<MachineRecord>, Ptr<PartActionRecord> record) {
  // No hooks are set, so the button goes through the opening animation before arming and the
  // closing one after.
  record->engaged_handler = LinkedVolleyArmStep;
  SetPartActionHandler(record, LinkedVolleyIdleStep);
}

void LinkedVolleyIdleStep::Body(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record) {
  machine->volley_hook = nullptr;
  record->engaged_handler = LinkedVolleyArmStep;
}

void LinkedVolleyArmStep::Body(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record) {
  const i16 phase = record->phase;
  // The hook is installed once, at phase 0. Later calls must not put it back, because its absence
  // marks a volley already fired.
  if (phase != 0) return;
  record->phase = static_cast<i16>(phase + 1);
  machine->volley_hook = FireLinkedVolley.As<void(Ptr<MachineRecord>)>();
}

void LinkedVolleyReloadStep::Body(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record) {
  const i16 counter = record->counter;
  // The comparison is strict: a wait of 30 arms again when the counter reaches 31. Disengaging
  // meanwhile replaces this handler and so drops the rearming.
  if (ActionItem(machine)->reload_wait < counter) {
    SetPartActionHandler(record, LinkedVolleyArmStep);
  }
}

// One shot from each pose element at the usable lock-on targets in turn, from the first again
// when they run out.
i32 FireLinkedVolley::Body(Ptr<MachineRecord> machine, Ptr<void>) {
  const Ptr<PartActionRecord> record = RecordOf(machine);
  Local<TargetIterator> iterator;
  Ptr<ObjectRecord> target = nullptr;
  for (i32 shot = 0; shot < record->element_count; ++shot) {
    LoopHead();
    // With targets A and B and four elements the shots go to A, B, A, B: running out clears the
    // target, and the next shot restarts the iteration. With no usable target the volley ends
    // here, before a round is spent.
    if (target == nullptr) {
      BeginTargetIteration(iterator, machine->lock_on);
      if (NextTargetEntry(iterator) == 0) break;
      target = *iterator->entry.Load();
    }
    // The round is paid for before the shot is spawned, so running out partway ends the volley
    // with the shots already made.
    if (ConsumeWeaponRound(machine, ActionItem(machine)) == 0) break;
    SpawnEffectSimple(ActionItem(machine)->effect, kPlayerSide, static_cast<i8>(machine->player),
                      &ActionItem(machine)->flags, &record->elements[shot], nullptr, target);
    if (NextTargetEntry(iterator) == 0) {
      target = nullptr;
    } else {
      target = *iterator->entry.Load();
    }
  }
  // Reached after a cut-short or empty volley too, so each attempt is followed by the reload wait.
  machine->volley_hook = nullptr;
  SetPartActionHandler(record, LinkedVolleyReloadStep);
  return 0;
}

// Automatic fire.

void InitAutoFirePartAction::Body(Ptr<MachineRecord>, Ptr<PartActionRecord> record) {
  record->engaged_handler = AutoFireArmStep;
  SetPartActionHandler(record, AutoFireIdleStep);
}

void AutoFireIdleStep::Body(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record) {
  machine->auto_fire_hook = nullptr;
  record->engaged_handler = AutoFireArmStep;
}

void AutoFireArmStep::Body(Ptr<MachineRecord> machine, Ptr<PartActionRecord> record) {
  const i16 phase = record->phase;
  if (phase != 0) return;
  record->phase = static_cast<i16>(phase + 1);
  // Unlike the linked volley's hook, this one is not cleared by the shot it fires; it stays until
  // the part is disengaged or idle.
  machine->auto_fire_hook = FireAutoShot.As<void(Ptr<MachineRecord>)>();
  record->next_auto_fire_element = 0;
}

// The shots come from pose elements 0 and 1 in turn.
i32 FireAutoShot::Body(Ptr<MachineRecord> machine, Ptr<ObjectRecord> target) {
  const Ptr<PartActionRecord> record = RecordOf(machine);
  // Without a round nothing is spawned and the turn does not pass on, so the same element fires
  // next time.
  if (ConsumeWeaponRound(machine, ActionItem(machine)) == 0) return 0;
  // The mask limits the index to 0 or 1 and the exclusive or flips it: 0 fires and stores 1, then
  // 1 fires and stores 0.
  const u32 element = record->next_auto_fire_element & 1;
  record->next_auto_fire_element = element ^ 1;
  return SpawnEffectByChance(machine, static_cast<u16>(ActionItem(machine)->effect),
                             &record->elements[static_cast<i32>(element)], target,
                             machine->spec->auto_fire_miss_percent);
}

}  // namespace lifted
