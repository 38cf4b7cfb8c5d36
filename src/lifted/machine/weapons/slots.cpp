// The weapon slots of a machine: their set-up from the weapon items, their launch points, the
// switch from one slot to another, the rounds they fire, and the runner that drives their states.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

// By kind: where the choice of the slot's weapon models goes on.
enum SlotModelCase : u32 {
  // InitWeaponSlot compares these with the word that SlotModelCases holds for the item's kind.
  kFifthAttachedModel = 0x14E12C,
  kFirstAttachedModel = 0x14E134,
  kSecondAttachedModel = 0x14E13C,
  kBothAttachedModels = 0x14E144,
  kMachineModel = 0x14E150,
};
// The length of SlotModelCases; an item of a higher kind gets no model at all.
constexpr u8 kSlotModelKinds = 7;

constexpr i32 kTimedEffectItem = 88;
constexpr u8 kUnswitchedKind = 5;  // Never selected, and only its always-run routine runs.

constexpr u8 kMultiLockLauncher = 1, kDirectFireWeapon = 0, kAimStanceWeapon = 2;

// Launch point numbers: five in a row from one of these.
constexpr u8 kKindWithOtherPoints = 3;

constexpr i32 kSwitchSound = 36, kSwitchSoundParameter = 127;
constexpr u32 kStatesHoldingSwitch = 0x3804;  // 2, 11, 12 and 13
constexpr u16 kLastMaskedState = 13;

constexpr u16 kAimStanceState = 14;
constexpr u64 kStanceWithoutState = 0x20000, kFiresInAnyState = 0x40000;
constexpr u16 kAirborne = 0x0001;

// Does no range check, so callers keep the index below both the slot count and the records that
// exist.
Ptr<WeaponSlotRecord> SlotOf(Ptr<MachineRecord> machine, i32 index) {
  return FirstWeaponSlot(machine) + index;
}

// The slot count as the build wrote it may exceed the slot records that the machine holds; slots
// beyond them would overwrite the mounted effects.
bool IsSlotRecord(i32 index) { return index < kWeaponSlotRecords; }

// Slot and item share one index, so the item can be checked without touching the slot record.
bool Qualifies(Ptr<MachineRecord> machine, i32 index) {
  const Ptr<WeaponItem> item = FirstWeaponItem(machine) + index;
  return item->kind != kUnswitchedKind && item->ammunition != 0;
}

// The states of the current slot are held while the mode says so.
bool SlotStatesHeld() {
  return GameModeFlags->match_state != 0 ||
         (GameModeFlags->mode == GameMode::kMission && GameModeFlags->input_locked == 1);
}

}  // namespace

i32 InitWeaponSlots::Body(Ptr<MachineRecord> machine) {
  if (machine->spec->weapon_slot_count != 0) {
    for (i32 i = 0; i < machine->spec->weapon_slot_count && IsSlotRecord(i); ++i) {
      InitWeaponSlot(machine, i);
    }
  }
  // Slot 0 is current and selected but suspended, so CanFireWeaponSlot refuses every slot until
  // EnterWeaponSlot lifts the suspension.
  machine->selected_weapon_slot = 0;
  machine->weapon_slot_suspended = 1;
  machine->weapon_slot = 0;
  return 1;
}

// The order matters: the slot's fields are set and cleared first, then the launch points are
// collected from its item and models, and the class set-up comes last so that nothing it fills in
// is cleared again.
i32 InitWeaponSlot::Body(Ptr<MachineRecord> machine, i32 index) {
  const Ptr<WeaponItem> item = FirstWeaponItem(machine) + index;
  const Ptr<WeaponSlotRecord> slot = SlotOf(machine, index);
  Ptr<ModelRecord> first = nullptr, second = nullptr;
  const u8 kind = item->kind;
  if (kind < kSlotModelKinds) {
    const u32 choice = SlotModelCases[kind];
    switch (choice) {
      case kFifthAttachedModel: first = machine->attached_objects[5]; break;
      case kFirstAttachedModel: first = machine->attached_objects[0]; break;
      case kSecondAttachedModel: first = machine->attached_objects[1]; break;
      case kBothAttachedModels:
        first = machine->attached_objects[0];
        second = machine->attached_objects[1];
        break;
      case kMachineModel: first = machine->object; break;
      default: return Self.JumpTo(choice, machine, index);
    }
  }
  slot->item = item;
  slot->first_model = first;
  slot->always_run = UpdateWeaponModelPoses;
  slot->second_model = second;
  slot->lock_out = 0;
  slot->step = 0;
  slot->state_frames = 0;
  slot->state = nullptr;
  slot->enter = nullptr;
  slot->trigger = nullptr;
  slot->fire_callback = nullptr;
  slot->ready_state = nullptr;
  slot->leave = nullptr;
  for (i32 i = 0; i < 2; ++i) slot->anchored_effects[i] = nullptr;
  // The machine's own model can serve as a weapon model. It is left out here because the reset
  // would move the whole machine to the origin and restart its animation.
  if (first && first != Ptr<ModelRecord>(machine->object)) ResetModelPose(first);
  if (second && second != Ptr<ModelRecord>(machine->object)) ResetModelPose(second);
  CollectLaunchPoints(slot);
  const u8 weapon_class = item->weapon_class;
  // An item of any other class gets no set-up, so its state, trigger and enter routines stay null.
  if (weapon_class == kMultiLockLauncher) {
    SetUpMultiLockLauncher(machine, slot);
  } else if (weapon_class == kDirectFireWeapon) {
    SetUpDirectFireWeapon(machine, slot);
  } else if (weapon_class == kAimStanceWeapon) {
    SetUpAimStanceWeapon(machine, slot);
  }
  return 1;
}

i32 ResetModelPose::Body(Ptr<ModelRecord> model) {
  const u16 parts = model->part_count;
  model->position->x = 0.0f;
  model->position->y = 0.0f;
  model->position->z = 0.0f;
  model->position->w = 1.0f;
  model->angles->x = 0.0f;
  model->angles->y = 0.0f;
  model->angles->z = 0.0f;
  model->angles->w = 1.0f;
  if (parts != 0) {
    for (i32 i = 0; i < model->part_count; ++i) {
      const Ptr<ModelPart> part = model->parts + i;
      // Every part goes into channel 1 with no animation of its own before animation 0 is set on
      // them all.
      part->channel_mask = 1;
      part->channel_animation = ModelPart::kNoAnimation;
    }
  }
  return SetAnimationAllParts(model, 0, 0);
}

void CollectLaunchPoints::Body(Ptr<WeaponSlotRecord> slot) {
  const u8 kind = slot->item->kind;
  slot->launch_point_count = 0;
  // The markers searched for are numbered 62 to 66 for kind 3 and 12 to 16 for other kinds.
  const F32 base = kind == kKindWithOtherPoints ? F32(62.0f) : F32(12.0f);
  for (i32 k = 0; k < WeaponSlotRecord::kLaunchPoints; ++k) {
    const F32 number = ToFloat(k) + base;
    // The models take turns at each number, and the slot holds five points. Two models with all
    // their markers give 12, 12, 13, 13 and 14, the last from the first model.
    AddLaunchPoint(slot, slot->first_model, number);
    AddLaunchPoint(slot, slot->second_model, number);
  }
  // A slot without markers still gets one point, at the first model's matrix or at the identity,
  // so the count is at least 1 afterwards.
  if (slot->launch_point_count != 0) return;
  slot->launch_point_count = 1;
  const Ptr<ModelRecord> first = slot->first_model;
  slot->launch_points->node_matrix =
      first ? Ptr<Matrix4>(first->matrix) : Ptr<Matrix4>(&IdentityMatrix);
  Vu0MatrixCopy(slot->launch_points->frame, &IdentityMatrix);
}

i32 AddLaunchPoint::Body(Ptr<WeaponSlotRecord> slot, Ptr<ModelRecord> model, F32 point) {
  if (!model) return 0;
  // Read as unsigned, a negative count would be large and is refused together with a full list.
  const u16 count = static_cast<u16>(slot->launch_point_count);
  if (count > WeaponSlotRecord::kLaunchPoints - 1) return 0;
  const Ptr<LaunchPoint> entry = slot->launch_points + count;
  if (slot->item->id == kTimedEffectItem) {
    // The number goes as a double in a2 and a3, where the lookup takes its fallback word, and
    // stays in f12, where it takes the number.
    const F64 number = FloatToDouble(point);
    // The result is not tested, so each number counts as a point here. With a single model, point
    // k therefore always sits at index k.
    BuildMarkerFramePart(entry, model, static_cast<i32>(static_cast<u32>(number.bits)), point);
  } else if (BuildMarkerFrame(entry, model, 0, point) == 0) {
    // The count has not moved, so the next marker found is written over this entry.
    return 0;
  }
  slot->launch_point_count = static_cast<i16>(slot->launch_point_count + 1);
  return 1;
}

i32 UpdateWeaponSwitch::Body(Ptr<MachineRecord> machine) {
  if (machine->spec->weapon_slot_count == 0) return 0;
  // This is the slot in use, not the one being chosen: the selection below changes
  // selected_weapon_slot alone, and weapon_slot follows only when the switch goes through.
  const Ptr<WeaponSlotRecord> slot = SlotOf(machine, machine->weapon_slot);
  if (SelectNextWeaponSlot(machine) != 0) {
    if (IsModePlayerMachine(machine) != 0) PlaySoundEffect(kSwitchSound, kSwitchSoundParameter);
    // A timed-effect weapon gives up its remaining lock-out as soon as another slot is chosen, so
    // the switch need not wait for it.
    if (slot->item->id == kTimedEffectItem) slot->lock_out = 0;
  }
  // The early returns from here on only postpone the switch: the selection is kept and later calls
  // try again.
  if (slot->lock_out != 0) return 1;
  if (IsWeaponModelAnimationDone(slot, slot->item->draw_motion) == 0) return 1;
  if (IsWeaponModelAnimationDone(slot, slot->item->stow_motion) == 0) return 1;
  const u16 state = machine->state;
  // The range test comes first because the shift is only defined for amounts below 32.
  if (state <= kLastMaskedState && (kStatesHoldingSwitch >> state & 1) != 0) return 1;
  if (machine->weapon_slot != machine->selected_weapon_slot) {
    // Leaving comes first: it suspends the weapons and entering lifts that again, so the other
    // order would leave the new slot suspended.
    LeaveWeaponSlot(machine, machine->weapon_slot);
    EnterWeaponSlot(machine, machine->selected_weapon_slot);
  }
  return 1;
}

i32 SelectNextWeaponSlot::Body(Ptr<MachineRecord> machine) {
  if ((machine->pressed_buttons & machine->spec->binding738) == 0) return 0;
  i32 count = machine->spec->weapon_slot_count;
  if (count < 2) return 0;
  if (count > kWeaponSlotRecords) count = kWeaponSlotRecords;
  const i32 old = machine->selected_weapon_slot;
  const auto next = [count](i32 i) { return i + 1 < count ? i + 1 : 0; };
  i32 candidate = next(old);
  if (!Qualifies(machine, candidate)) {
    // Steps over slots that are empty or of kind 5. With three slots, slot 0 selected and slot 1
    // empty, it settles on 2. If only the old slot qualifies it comes back to it, and the result
    // is 0.
    for (i32 tries = 0; tries < count; ++tries) {
      candidate = next(candidate);
      if (Qualifies(machine, candidate)) break;
    }
  }
  if (!Qualifies(machine, candidate)) return 0;
  machine->selected_weapon_slot = static_cast<u8>(candidate);
  return candidate != old ? 1 : 0;
}

i32 EnterWeaponSlot::Body(Ptr<MachineRecord> machine, i32 index) {
  ResetLockOnTargets(LockOnOf(machine));
  // The slot is made current before its enter routine runs, so that routine already sees it as the
  // one in use.
  machine->weapon_slot = static_cast<u8>(index);
  machine->weapon_slot_suspended = 0;
  const Ptr<WeaponSlotRecord> slot = SlotOf(machine, index);
  const SlotRoutine enter = slot->enter;
  // A result of 0 here means only that there was no enter routine; the slot is current all the
  // same.
  if (!enter) return 0;
  return enter(machine, slot);
}

void LeaveWeaponSlot::Body(Ptr<MachineRecord> machine, i32 index) {
  machine->weapon_slot_suspended = 1;
  const Ptr<WeaponSlotRecord> slot = SlotOf(machine, index);
  const SlotRoutine leave = slot->leave;
  // The leave routine runs while the lock-on targets are still there; they are dropped only
  // afterwards.
  if (leave) leave(machine, slot);
  ResetLockOnTargets(LockOnOf(machine));
}

i32 ConsumeWeaponRound::Body(Ptr<MachineRecord> machine, Ptr<WeaponItem> item) {
  if (item->ammunition == 0) return 0;
  // Energy is asked for only once a round is known to be left, so an empty weapon costs none. When
  // the energy is refused, the round is kept.
  if ((item->flags & WeaponItem::kRoundsCostEnergy) != 0 &&
      TryConsumeEnergy(machine, item->unit_price) == 0) {
    return 0;
  }
  const u16 left = static_cast<u16>(item->ammunition - 1);
  item->ammunition = left;
  RunningContext().SetWord(reg::v1, left);  // The rounds left, for callers that keep them.
  return 1;
}

// Tests whether the slot could fire now, without spending a round or energy; ConsumeWeaponRound
// does that. The suspension it checks belongs to the machine, not to the slot.
i32 CanFireWeaponSlot::Body(Ptr<MachineRecord> machine, i32 index) {
  if (index < 0) return 0;
  if (index >= machine->spec->weapon_slot_count || !IsSlotRecord(index)) return 0;
  if (machine->control_enabled == 0) return 0;
  if (machine->weapon_slot_suspended != 0) return 0;
  const Ptr<WeaponSlotRecord> slot = SlotOf(machine, index);
  const Ptr<WeaponItem> item = slot->item;
  if (item->ammunition == 0) return 0;
  if (slot->lock_out != 0) return 0;
  if ((item->flags & WeaponItem::kRoundsCostEnergy) != 0) {
    if ((machine->status & MachineRecord::kEnergyLocked) != 0) return 0;
    if (machine->energy_lock_timer > 0) return 0;
    if (machine->energy < static_cast<i32>(item->unit_price)) return 0;
  }
  const u8 weapon_class = item->weapon_class;
  if (weapon_class == kMultiLockLauncher) {
    // Needs at least one target. The test restarts the slot's own iterator and moves it on by one,
    // so a caller partway through the targets has to begin again.
    BeginTargetIteration(slot->targets, LockOnOf(machine));
    if (NextTargetEntry(slot->targets) == 0) return 0;
  } else if (weapon_class == kAimStanceWeapon) {
    const u64 flags = machine->spec->flags;
    // Without the flag that waives it, an aim-stance weapon fires only in state 14. Unless the
    // second flag is set, the machine must also not be airborne.
    if ((flags & kStanceWithoutState) == 0 && machine->state != kAimStanceState) return 0;
    if ((flags & kFiresInAnyState) != 0) return 1;
    return (machine->state_flags & kAirborne) == 0 ? 1 : 0;
  }
  return 1;
}

i32 RunWeaponSlots::Body(Ptr<MachineRecord> machine) {
  if (machine->spec->weapon_slot_count == 0) return 0;
  for (i32 i = 0; i < machine->spec->weapon_slot_count && IsSlotRecord(i); ++i) {
    const Ptr<WeaponSlotRecord> slot = SlotOf(machine, i);
    const SlotRoutine always_run = slot->always_run;
    // Runs for every slot, current or not, and even while the states are held, so the weapon
    // models keep their poses.
    if (always_run) always_run(machine, slot);
    if (slot->item->kind == kUnswitchedKind) continue;
    const bool held = SlotStatesHeld();
    if (i != machine->weapon_slot) {
      const SlotRoutine inactive = slot->inactive;
      if (inactive) inactive(machine, slot);
    } else if (held) {
      // The game tests the mode a second time here.
      if (SlotStatesHeld() && machine->weapon_slot_suspended != 0) {
        // While held, a current slot that is not suspended runs neither routine, and its lock-out
        // and state frames stand still.
        const SlotRoutine inactive = slot->inactive;
        if (inactive) inactive(machine, slot);
      }
    } else {
      RunSlotState(machine, slot);
      // Read after the state has run, so a lock-out that the state sets in this frame loses its
      // first count at once. Slots that are not current keep theirs unchanged.
      const i16 lock_out = slot->lock_out;
      if (lock_out > 0) slot->lock_out = static_cast<i16>(lock_out - 1);
    }
  }
  return 0;
}

void RunSlotState::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  // State and step are noted before the call, because the routine may change either one.
  const SlotRoutine state = slot->state;
  const i16 step = slot->step;
  if (state) state(machine, slot);
  // A change leaves the new count as it was set. A state that restarts itself at step 0 looks
  // unchanged here, so it goes on from 1 instead of 0.
  if (slot->state == state && slot->step == step) {
    const i16 frames = slot->state_frames;
    if (frames < WeaponSlotRecord::kMaxStateFrames)
      slot->state_frames = static_cast<i16>(frames + 1);
  }
}

void SetSlotState::Body(Ptr<WeaponSlotRecord> slot, SlotRoutine state) {
  // Only records the new state; its routine is first called by the next RunSlotState of this slot.
  slot->state = state;
  slot->step = 0;
  slot->state_frames = 0;
}

void StartMachineRoutine::Body(Ptr<MachineRoutineRecord> record, PoseRoutine routine,
                               Ptr<WeaponSlotRecord> argument) {
  // Starting a routine that is already in the record restarts it, with its first-run work and its
  // ramps from the beginning.
  record->routine = routine;
  record->argument = argument;
  record->step = 0;
  record->frames = 0;
}

}  // namespace lifted
