// A player's machine, once a frame: the pad word becomes its button words, the carrier takes it
// along, and the dispatcher runs the machine's routines in their fixed order.
#include "lifted/camera/control/routines.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// While this bit is set, TrackCarrierMotion zeroes the carry displacement without looking at the
// object underfoot.
constexpr u16 kNotCarried = 0x0001;  // of the state flags

// Bits of the first event word.
constexpr u16 kAnyEvent = 0x0001;
constexpr u16 kProximityEvent = 0x0004;
constexpr u16 kJammedEvent = 0x0008;

constexpr u16 kLandingMark = 0x0200;  // of the second event word
constexpr u16 kBodyFlagShown = 0x1000;
constexpr u16 kWreckedObject = 0x0003;  // of the body object's flags

constexpr u16 kKeptWreckStatus = 0xFF8C;
// Clears the low byte, which holds the any, proximity and jammed bits.
constexpr u16 kKeptWreckEvents = 0xFF00;

// The states that the dispatcher tells apart.
constexpr u16 kStateIdle = 0, kStateStanding = 2, kStateFallen = 14;
// FallsFreely turns down these four states, so the dispatcher adds no fall velocity in them.
constexpr u16 kStateHovering = 7, kStateThrusting = 8, kStateDashing = 13, kStateCharged = 16;

// The answer of ClassifyAreaPosition for a point in neither box.
constexpr u16 kOutsideBothBoxes = 2;
constexpr u16 kWreckFrames = 150;

// The parts whose ids ask for an attachment matrix in the two-player view.
constexpr i32 kAlignedArmsPart = 9, kSlot1Part = 10, kSlot0Part = 11, kSlot5Part = 12,
              kSlot4Part = 13;

// Zero x, y and z mean that the ground object carries the machine nowhere this frame.
void ClearCarrierDisplacement(Ptr<MachineRecord> machine) {
  const Ptr<Vec4> displacement = machine->extra_velocity;
  displacement->x = 0.0f;
  displacement->w = 1.0f;
  displacement->y = 0.0f;
  displacement->z = 0.0f;
}

// The carrier turned: the machine's place on it is taken through the old and the new matrix.
void FollowTurningCarrier(Ptr<MachineRecord> machine, Ptr<ObjectRecord> carrier) {
  Local<Matrix4> inverse;
  Local<Vec4[3]> work;
  const Ptr<Vec4> relative = work, placed = work + 1, moved = work + 2;
  // The transpose undoes the saved matrix only as long as its axes are square and of unit length.
  TransposeMatrix(inverse, machine->carrier_matrix);
  VectorSubtract(relative, machine->position, machine->carrier_position);
  // With w at 0 here and again before the second transform, the matrices only rotate. The
  // carrier's position is subtracted and added separately, so a translation coming in through w
  // would count twice.
  relative->w = 0.0f;
  MatrixApply(placed, inverse, relative);
  placed->w = 0.0f;
  MatrixApply(moved, carrier->matrix, placed);
  VectorAdd(moved, moved, carrier->position);
  // Only the displacement is stored; the position itself stays as it was. With the carrier at the
  // origin and the machine at (10, 0, 0), half a turn about y gives a moved point of (-10, 0, 0)
  // and a displacement of (-20, 0, 0).
  VectorSubtract(machine->extra_velocity, moved, machine->position);
  const F32 carrier_heading = carrier->angles->y;
  // The heading relative to the carrier is kept: a machine at 30 degrees on a carrier saved at 10
  // hands 20 to WrapAngle, together with the carrier's new heading.
  const F32 turn = machine->rotation->y - machine->carrier_rotation->y;
  machine->rotation->y = WrapAngle(carrier_heading, turn);
}

bool TwoPlayers() { return GameModeFlags->two_players != 0; }

// Harmful ground under the body, and under it where it stands above the surface.
void ApplyGroundHazards(Ptr<MachineRecord> machine) {
  const Ptr<GroundTypeEntry> support = GetGroundTypeEntry(machine->object->ground_type);
  ApplyGroundHazard(machine, support);
  // Both ground types can act in one frame. Within SurfaceMargin of ground_y only the first one
  // does.
  if (machine->position->y - SurfaceMargin > machine->ground_y) {
    const Ptr<GroundTypeEntry> terrain = GetGroundTypeEntry(machine->object->contact_ground_type);
    ApplyGroundHazard(machine, terrain);
  }
}

// Marks the frame when ground_y lies strictly between the body's y less its height and its y less
// LandingMargin. With y 50, height 10 and a margin of 1, that is between 40 and 49. The bit may
// stay up for several frames; UpdateGroundMotionEffects reacts only to its first.
void MarkLanding(Ptr<MachineRecord> machine) {
  const F32 y = machine->position->y;
  if (y - LandingMargin > machine->ground_y && machine->ground_y > y - machine->height) {
    machine->action_events |= kLandingMark;
  }
}

bool FallsFreely(u16 state) {
  return state != kStateThrusting && state != kStateDashing && state != kStateCharged &&
         state != kStateHovering;
}

// While the action runs, each frame costs heat. It ends as soon as ap falls below 1, the energy is
// locked or the lock timer is running.
void StepSustainedAction(Ptr<MachineRecord> machine) {
  if (machine->guard_up != 1) return;
  if (machine->ap < 1 || (machine->status & MachineRecord::kEnergyLocked) ||
      machine->energy_lock_timer > 0) {
    EndPartGroupMotion(machine);  // ends the sustained action
  } else {
    AddPendingHeat(machine, ToFloat(CurrentMachine->spec->thrust_heat));
  }
}

// The targets are reset only on the frame that sets the suspended bit, not throughout the jam. A
// timer of 2 raises the jammed event on two frames, and the third frame lifts the suspension.
// UpdateGroundMotionEffects sees the timer after the decrement, so the last of those frames shows
// no jammed effect.
void StepJamming(Ptr<MachineRecord> machine) {
  if (machine->status_timer_a < 1) {
    machine->lock_on->state &= ~LockOnBlock::kSuspended;
    return;
  }
  machine->timer_events |= kJammedEvent;
  if (!(machine->lock_on->state & LockOnBlock::kSuspended)) {
    machine->lock_on->state |= LockOnBlock::kSuspended;
    ResetLockOnTargets(machine->lock_on);
  }
  --machine->status_timer_a;
}

// Damage comes before the decrement, so a timer of 3 applies it on three successive frames.
void StepHitTimer(Ptr<MachineRecord> machine) {
  if (machine->status_timer_b < 1) return;
  ApplyHitDamage(machine);
  --machine->status_timer_b;
}

void CheckArea(Ptr<MachineRecord> machine) {
  const i32 area = ClassifyAreaPosition(machine->position);
  machine->area_class = static_cast<u16>(area);
  // The flag is set here and not taken back when the machine returns to a box. MapPlayerInput
  // reads it on the next frame, before it takes the pad.
  if ((area & 0xFFFF) == kOutsideBothBoxes) CurrentMachine->out_of_area = 1;
}

void AnimateModels(Ptr<MachineRecord> machine) {
  const Ptr<ObjectRecord> body = machine->object;
  EvaluateAnimationAllParts(body);
  if (TwoPlayers()) UpdateRootNodeMatrix(body);
  // The control routine and the two callback slots run after the body's evaluation and before the
  // tree update, so their changes to nodes are not overwritten and still enter this frame's tree.
  if (machine->control_routine) machine->control_routine(machine);
  RunCallbackSlot(machine, machine->first_callback_slot.As<CallbackSlot>());
  RunCallbackSlot(machine, machine->second_callback_slot.As<CallbackSlot>());
  if (TwoPlayers()) {
    // No node below the frame means no tree: the update would write a null node's matrix at
    // the bottom of memory.
    const Ptr<MachineFrameModel> frame = machine->frame_model;
    if (const Ptr<ModelPart> node = frame->node) UpdateNodeTree(node, frame->frame);
  }
  AnimateBodyModel(machine, machine->spec->body_animation);
  // A withdrawn machine leaves its arm models in their last pose, while the body model above is
  // still evaluated.
  if (machine->withdrawn == 0) {
    AnimateArmModel(machine->attached_objects[0], machine->spec->arm_animations[0]);
    AnimateArmModel(machine->attached_objects[1], machine->spec->arm_animations[1]);
  }
  if (machine->spec->part_action) {
    EvaluateAnimationAllParts(machine->attached_objects[2]);
    EvaluateAnimationAllParts(machine->attached_objects[3]);
  }
}

// Only the two-player view draws the attached models from these matrices.
void UpdateAttachmentMatrices(Ptr<MachineRecord> machine) {
  const Ptr<i16> part_ids = machine->spec->part_ids;
  // Part index and slot do not run in parallel: part 10 places slot 1, part 11 slot 0, and part 9
  // alone places both slots 2 and 3.
  if (part_ids[kSlot1Part] != 0) UpdateAttachmentMatrix(machine, 1);
  if (part_ids[kSlot0Part] != 0) UpdateAttachmentMatrix(machine, 0);
  if (part_ids[kAlignedArmsPart] != 0) {
    AlignAttachmentMatrix(machine, 2);
    AlignAttachmentMatrix(machine, 3);
  }
  if (part_ids[kSlot4Part] != 0) UpdateAttachmentMatrix(machine, 4);
  if (part_ids[kSlot5Part] != 0) UpdateAttachmentMatrix(machine, 5);
}

// A destroyed machine counts up; from 150 frames on it is a wreck, which in the split-screen game
// with results is stripped again every frame until the count wraps.
void CountDestruction(Ptr<MachineRecord> machine) {
  const u16 count = machine->destroyed;
  if (count == 0) return;
  const u16 next = count + 1;
  machine->destroyed = next;
  // A count of 148 becomes 149 and returns here; 149 becomes 150 and withdraws the machine. At
  // 65535 the sum wraps to 0, which reads as not destroyed, so the counting stops while withdrawn
  // stays set.
  if (next < kWreckFrames) return;
  machine->withdrawn = 1;
  if (GameModeFlags->mode != GameMode::kSplitWithResults) return;
  SuspendWeaponSlot(machine);
  EndPartGroupMotion(machine);
  ResetLockOnTargets(machine->lock_on);
  machine->object->flags |= kWreckedObject;
  // The mask clears the bits 0x0073 and keeps the others.
  machine->status &= kKeptWreckStatus;
  machine->timer_events &= kKeptWreckEvents;
  HudClearPlayerTimers(machine->player);
}

}  // namespace

void MapPlayerInput::Body(i32 player, u32 pad) {
  const Ptr<MachineRecord> machine = &PlayerRecords[player];
  // Set before anything else runs, because the steps below read the spec and the area flag through
  // CurrentMachine instead of their own argument.
  CurrentMachine = machine;
  TrackCarrierMotion(machine);
  // Saved after the carrier step, which may already have turned the machine. The carrier's turn is
  // thus in both rotations, and MarkMoveOrTurnEvent does not take it for a turn of the machine's
  // own.
  VectorCopy(machine->previous_position, machine->position);
  VectorCopy(machine->previous_rotation, machine->rotation);
  if (machine->out_of_area != 0 && GameModeFlags->mode == GameMode::kSplitWithResults) pad = 0;
  // Comes after the out-of-area test, so a scripted word replaces even a pad that was just zeroed.
  if (InputIsScripted()) pad = machine->scripted_buttons;
  // Cleared whether it was used or not, so a scripted word lasts one frame at most.
  machine->scripted_buttons = 0;
  UpdatePadHistory(machine, pad);
  ExchangeMachineHeat(machine);
  UpdateAimPitch(machine);  // The port's pitch override knows player 0's machine by its address.
  // Counted down before the dispatch and tested after it: a countdown set to 3 during the dispatch
  // shows the body flag on that frame and the next two.
  const i16 flag_timer = machine->timed_effect_countdown;
  if (flag_timer > 0) machine->timed_effect_countdown = flag_timer - 1;
  const i16 swing_lock = machine->swing_lock;
  if (swing_lock > 0) machine->swing_lock = swing_lock - 1;

  DispatchMachineControl(machine);

  // Must precede the any-event test. A word of 0x0004 alone then becomes 0 and stays 0, while
  // 0x000C becomes 0x0008 and ends as 0x0009.
  if (machine->spec->proximity_rest_value < ProximityEventThreshold) {
    machine->timer_events &= ~kProximityEvent;
  }
  if (machine->timer_events != 0) machine->timer_events |= kAnyEvent;
  const Ptr<ObjectRecord> body = machine->object;
  if (machine->timed_effect_countdown >= 1) {
    body->unk8E |= kBodyFlagShown;
  } else {
    body->unk8E &= ~kBodyFlagShown;
  }
  // Needs the position saved above and the one that the dispatch has left.
  UpdateGroundSpeed(machine);

  if (TwoPlayers()) return;
  if (CurrentMachine->aim_mode == 2) return;
  if (GameModeFlags->view < 2) UpdatePlayerCamera(player, CameraMatrix);
}

void TrackCarrierMotion::Body(Ptr<MachineRecord> machine) {
  if (machine->state_flags & kNotCarried) return ClearCarrierDisplacement(machine);
  const Ptr<ObjectRecord> carrier = machine->object->ground;
  // The saved matrix and rotation describe the saved carrier, so on the first frame over another
  // object there is nothing to compare with and the displacement is zero.
  if (!carrier || carrier != machine->carrier) return ClearCarrierDisplacement(machine);
  const Ptr<Vec4> turn = machine->carrier_rotation;
  // An exact comparison: with all three angles unchanged, the difference of the two translations
  // is the whole carry.
  if (carrier->angles->x == turn->x && carrier->angles->y == turn->y &&
      carrier->angles->z == turn->z) {
    // Its w is the carrier's.
    VectorSubtract(machine->extra_velocity, carrier->matrix->translation,
                   machine->carrier_matrix->translation);
    return;
  }
  FollowTurningCarrier(machine, carrier);
}

void UpdatePadHistory::Body(Ptr<MachineRecord> machine, u32 pad) {
  const u16 index = machine->button_ring_index;
  machine->button_ring[index] = static_cast<u16>(pad);
  machine->button_ring_index = (index + 1) & 7;
  machine->previous_buttons = machine->held_buttons;
  // The mask wraps negative differences: index 2 with a delay of 3 gives -1 & 7, which is 7. A
  // delay of 0 reads the word just stored.
  const i32 delayed = (index - machine->input_delay) & 7;  // the word of `input_delay` frames ago
  // With ap at 0 the machine holds no buttons, though the ring goes on recording the pad.
  machine->held_buttons = machine->ap != 0 ? machine->button_ring[delayed].Load() : u16{0};
  machine->pressed_buttons = machine->held_buttons & ~machine->previous_buttons;
}

i32 ExchangeMachineHeat::Body(Ptr<MachineRecord> machine) {
  // Refreshes the zone level that the next line reads.
  UpdateObjectZoneLevel(machine->object);
  F32 exchange = EnvironmentHeatGain * (machine->object->zone_level - machine->heat);
  if (exchange > EnvironmentHeatMax) exchange = EnvironmentHeatMax;
  if (EnvironmentHeatMin > exchange) exchange = EnvironmentHeatMin;
  return AddPendingHeat(machine, exchange);
}

// Takes the smaller of the distance really covered and the velocity's length, so neither pushing
// at a wall nor riding a carrier counts as speed. With a velocity of (3, 4), a move of 2 and an
// old value of 4, a smoothing of 0.5 gives 4 + (2 - 4) * 0.5 = 3.
void UpdateGroundSpeed::Body(Ptr<MachineRecord> machine) {
  Local<Vec4> moved;
  VectorSubtract(moved, machine->position, machine->previous_position);
  const F32 distance = FloatSquareRoot(moved->x * moved->x + moved->z * moved->z);
  const F32 vx = machine->velocity->x, vz = machine->velocity->z;
  F32 speed = FloatSquareRoot(vx * vx + vz * vz);
  if (speed > distance) speed = distance;
  const F32 smoothed = machine->ground_speed;
  machine->ground_speed = smoothed + (speed - smoothed) * GroundSpeedSmoothing;
}

// A nonzero match state is returned as the result, and the mission's input lock returns 1; both
// leave the slot as it is. A slot that is not suspended gives 0.
i32 ResumeWeaponSlot::Body(Ptr<MachineRecord> machine) {
  const i8 match_state = GameModeFlags->match_state;
  if (match_state != 0) return match_state;
  if (GameModeFlags->mode == GameMode::kMission && GameModeFlags->input_locked == 1) return 1;
  if (machine->weapon_slot_suspended == 0) return 0;
  return EnterWeaponSlot(machine, machine->weapon_slot);
}

i32 SuspendWeaponSlot::Body(Ptr<MachineRecord> machine) {
  const u8 suspended = machine->weapon_slot_suspended;
  // Lets CountDestruction call this every frame without leaving a slot that is already suspended.
  if (suspended != 0) return suspended;
  LeaveWeaponSlot(machine, machine->weapon_slot);
  return 0;  // Leaving gives no result of its own.
}

void DispatchMachineControl::Body(Ptr<MachineRecord> machine) {
  machine->action_event_kind = 0;
  const u16 buttons = machine->held_buttons;
  // Kept before the clearing, since UpdateGroundMotionEffects compares both words to find the bits
  // that are new.
  const u16 previous_events = machine->action_events;
  machine->action_events = 0;
  machine->motion_events = 0;
  machine->timer_events = 0;
  // The control mode: with both bindings pressed it ends off.
  if (buttons & machine->spec->turn_positive_binding) machine->last_turn_positive = 1;
  if (buttons & machine->spec->turn_negative_binding) machine->last_turn_positive = 0;

  UpdateActionState(machine, machine->charged_action.As<ActionStateRecord>());
  if (machine->spec->part_action) {
    UpdatePartAction(machine, machine->part_action.As<PartActionRecord>());
  }
  StepMachineState(machine);
  if (!InputIsScripted()) RespondToTrackedObjects(machine);
  // Out of ap in any other state, the machine is not yet defeated; the test repeats each frame
  // until one of these three states comes up.
  if (machine->ap <= 0) {
    const u16 state = machine->state;
    if (state == kStateIdle || state == kStateStanding || state == kStateFallen) {
      LockAndEnterState19(machine);  // the defeat
    }
  }
  // Moves the machine before the hazard and landing tests, which read its position.
  StepMachineMotion(machine);
  ApplyGroundHazards(machine);
  MarkLanding(machine);
  if (FallsFreely(machine->state)) {
    const F32 gravity = CurrentMachine->spec->fall_acceleration;
    const F32 limit = CurrentMachine->spec->fall_speed;
    AddVerticalVelocityLimited(machine, gravity, limit);
  }
  ScaleWeaponItemValues(machine);
  UpdateMachineEnergy(machine);
  UpdateMachineHeat(machine);
  StepSustainedAction(machine);
  if (!InputIsScripted()) UpdateWeaponSwitch(machine);
  UpdateProximityGauge(machine);
  StepJamming(machine);
  StepHitTimer(machine);
  CheckArea(machine);
  if (machine->state == kStateCharged) CancelMachineAction(machine);  // which ends state 16
  AnimateModels(machine);
  if (TwoPlayers()) UpdateAttachmentMatrices(machine);
  RunWeaponSlots(machine);
  // Runs once the weapon slots are done, so event bits raised up to here count in this frame.
  UpdateGroundMotionEffects(machine, machine->action_events, previous_events);
  UpdateMachineLoopSounds(machine);
  UpdateMachineVibration(machine, machine->vibration);
  // Stays last: for a wreck it clears event and status bits that the steps above have set or read.
  CountDestruction(machine);
}

}  // namespace lifted
