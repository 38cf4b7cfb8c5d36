// The direct-fire weapon: a trigger fires a whole burst at once. Two items have behaviour of
// their own: the four-cell pod, which fires its cells in turn and reloads, and the timed-effect
// weapon, which lights looping effects at its launch points for a while instead of shooting.
#include "lifted/effects/pool/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/debug/routines.h"

namespace lifted {

namespace {

// Set-up fills the slot's routine pointers, and control then runs through them: the ready state
// refreshes the fire control, tests the trigger and calls the slot's trigger routine. An ordinary
// burst leaves the slot in the ready state with a lock-out, while the pod goes through the reload
// state and back. The timed-effect weapon waits in a state of its own on a countdown kept in the
// machine record. The pod's part masks and its launch point are both worked out from full_load
// less ammunition.
constexpr i32 kPodItem = 84, kTimedEffectItem = 88;
constexpr u8 kEasedPoseKind = 2;
constexpr i32 kDrawBlend = 10;
constexpr i32 kOwnSide = 2;

GLOBAL(0x4D7260, InactiveRestAngle, F32);  // of part 0 of the first weapon model, about x

// By rounds fired, up to four: the channel masks of parts 1 and 2 of each pod model.
GLOBAL(0x448FA0, PodFirstModelPart1Masks, u8[8]);
GLOBAL(0x448FA8, PodFirstModelPart2Masks, u8[8]);
GLOBAL(0x448FB0, PodSecondModelPart1Masks, u8[8]);
GLOBAL(0x448FB8, PodSecondModelPart2Masks, u8[8]);
// Caps the index into the four mask tables, so entries 0 to 4 are read. It must stay a power of
// two, because GetPodLaunchPointIndex wraps with kPodCells - 1 as a bit mask.
constexpr i32 kPodCells = 4;
constexpr i16 kPodWait = 30;  // frames before the stow and before the draw

constexpr i32 kLoopEffect = 0x109;
// Launch points 0 to 3 each get an effect, kept in the loop_effects entry of the same number.
constexpr i32 kLoopEffectPoints = 4;
constexpr i16 kTimedEffectFrames = 900;
constexpr i16 kTimedEffectAfterLeaving = 30;

constexpr u8 kRecoilScaledChannel = 4;

}  // namespace

i32 SetUpDirectFireWeapon::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  static_cast<void>(machine);
  slot->enter = EnterDirectFireWeapon;
  slot->leave = LeaveDirectFireWeapon;
  slot->ready_state = DirectFireWeaponReady;
  slot->trigger = DirectFireWeaponTrigger;
  slot->fire_callback = StartChainRecoilJointOffsets;
  slot->inactive = EaseFirstModelPartsInactive;
  // Only the leave and trigger routines differ for this item; it shares the enter routine and
  // ready state set above.
  if (slot->item->id == kTimedEffectItem) {
    slot->leave = LeaveTimedEffectWeapon;
    slot->trigger = TimedEffectWeaponTrigger;
  }
  return SetWeaponModelsAnimation(slot, 0, 0);
}

i32 EnterDirectFireWeapon::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  // Done before the draw motion starts, so the pod comes out with parts that match its rounds. For
  // other items the call returns at once.
  SetPodRoundPartMasks(slot);
  SetSlotState(slot, DirectFireWeaponReady);
  StartWeaponPose(machine, slot);
  PlayWeaponModelsAnimation(slot, slot->item->draw_motion, kDrawBlend, 0);
  return 1;
}

i32 LeaveDirectFireWeapon::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  EndWeaponPose(machine, slot);
  PlayWeaponModelsAnimation(slot, slot->item->stow_motion, kDrawBlend, 0);
  return 1;
}

i32 DirectFireWeaponReady::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  // Comes before the trigger test, so a shot in this call works with fresh fire control data.
  UpdateWeaponFireControl(machine, slot);
  if (IsWeaponTriggerActive(machine, slot) != 0) {
    const SlotRoutine trigger = slot->trigger;
    trigger(machine, slot);
  }
  return 1;
}

// Returns the number of rounds fired, which is below shots_per_trigger when the rounds run out: if
// the third of four cannot be consumed, the result is 2.
i32 DirectFireWeaponTrigger::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  const Ptr<WeaponItem> item = slot->item;
  i32 fired = 0;
  Local<Vec4> aim;
  while (fired < static_cast<i32>(item->shots_per_trigger)) {
    i32 point = fired;
    if (item->id == kPodItem) {
      // Must be read before the round is consumed: with a full load of 4 and 4 left it gives 0,
      // but after consumption it would give 1.
      point = GetPodLaunchPointIndex(item);
      SetSlotState(slot, DirectFireWeaponReload);
    }
    if (ConsumeWeaponRound(machine, item) == 0) break;
    // Fetched again for each round of the burst.
    GetWeaponAimPoint(aim, machine);
    SpawnEffectSimple(item->effect, kOwnSide, machine->owner, item->shot_parameters,
                      slot->launch_points + point, aim, 0);
    slot->lock_out = item->reload_wait;
    ++fired;
  }
  // The fire motion and the recoil start once for the whole burst, and not at all when no round
  // was fired.
  if (fired != 0) {
    SetWeaponModelsAnimation(slot, item->fire_motion, 0);
    StartChainRecoilJointOffsets(machine, slot);
  }
  return fired;
}

// Arms the timers that AimJointChain plays back, one for each entry of the item's joint chain. A
// timer still running is simply restarted with the new values.
i32 StartChainRecoilJointOffsets::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  const Ptr<WeaponItem> item = slot->item;
  const u8 chain = item->definition;
  // Zero stands for an item without a joint chain.
  if (chain == 0) return 0;
  const Ptr<JointChainList> list = JointChainOf(chain);
  const i32 count = list->count;
  if (count <= 0) return 0;
  Ptr<JointChainEntry> entry = list->entries;
  for (i32 i = 0; i < count; ++i, ++entry) {
    const u8 part = entry->part;
    const Ptr<JointOffsetTimer> timer = JointOffsetTimers(machine) + part;
    // The channel bit decides only whether the size of the offset is scaled; the delay and
    // duration below are scaled for every entry.
    if (((machine->parts + part)->channel_mask & kRecoilScaledChannel) != 0) {
      timer->scale = machine->spec->recoil_time_scale;
    } else {
      timer->scale = 1.0f;
    }
    timer->counter = 0;
    // The fraction is dropped: a time scale of 1.5 and a value of 5 give 7.
    timer->delay = static_cast<i16>(Trunc(machine->spec->recoil_time_scale * ToFloat(item->unk68)));
    timer->amount = entry->recoil_amount;
    // A product below 1 truncates to zero, which AimJointChain takes as a timer that is not
    // running.
    timer->duration =
        static_cast<i16>(Trunc(machine->spec->recoil_time_scale * ToFloat(item->unk6A)));
  }
  return 0;
}

// Each call brings the angles only part of the way toward rest, so the pose is reached over
// repeated calls.
i32 EaseFirstModelPartsInactive::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  static_cast<void>(machine);
  if (slot->item->pose_kind != kEasedPoseKind) return 0;
  // Each step reaches the parts afresh through the slot.
  const auto part = [slot](i32 n) { return slot->first_model->parts + n; };
  part(0)->animation_locked = 1;
  EaseAngleToward(&part(0)->angles->x, InactiveRestAngle, 10.0f);
  EaseAngleToward(&part(0)->angles->y, 0.0f, 10.0f);
  EaseAngleToward(&part(0)->angles->z, 0.0f, 10.0f);
  part(1)->animation_locked = 1;
  EaseAngleToward(&part(1)->angles->x, 0.0f, 10.0f);
  EaseAngleToward(&part(1)->angles->y, 0.0f, 10.0f);
  EaseAngleToward(&part(1)->angles->z, 0.0f, 10.0f);
  // Done once, after both parts have their new angles, so the matrices take in all the changes
  // together.
  UpdateNodeTree(part(0), slot->first_model->matrix);
  return 0;
}

// Step 0 waits and starts the stow motion, step 1 waits for its end, step 2 waits and starts the
// draw motion, and step 3 waits for that to end before the slot is ready again.
i32 DirectFireWeaponReload::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  static_cast<void>(machine);
  const Ptr<WeaponItem> item = slot->item;
  const i16 step = slot->step;
  const i16 frames = slot->state_frames;
  const auto next_step = [slot] {
    slot->step = static_cast<i16>(slot->step + 1);
    return static_cast<i32>(slot->step);
  };
  if (step == 1) {
    if (IsWeaponModelAnimationDone(slot, item->stow_motion) == 0) return 0;
    // The masks change only when the stow motion is over, so spent cells are not switched during
    // it.
    SetPodRoundPartMasks(slot);
    // Restarts the count for the wait in step 2; without this the frames from the earlier steps
    // would count toward it and cut it short.
    slot->state_frames = 0;
    return next_step();
  }
  if (step < 2) {
    if (step != 0) return 1;
    if (frames <= kPodWait) return 1;
    PlayWeaponModelsAnimation(slot, item->stow_motion, kDrawBlend, 0);
    return next_step();
  }
  if (step == 2) {
    if (frames <= kPodWait) return 1;
    PlayWeaponModelsAnimation(slot, item->draw_motion, kDrawBlend, 0);
    return next_step();
  }
  if (step == 3) {
    const i32 done = IsWeaponModelAnimationDone(slot, item->draw_motion);
    if (done == 0) return 0;
    SetSlotState(slot, DirectFireWeaponReady);
    return done;
  }
  return 3;
}

void SetPodRoundPartMasks::Body(Ptr<WeaponSlotRecord> slot) {
  const Ptr<WeaponItem> item = slot->item;
  if (item->id != kPodItem) return;
  if (!slot->second_model) return;
  // With a full load of 12 and 10 left the tables are read at 2; with 5 left the difference of 7
  // is capped at 4.
  i32 fired = static_cast<i32>(item->full_load) - static_cast<i32>(item->ammunition);
  if (fired >= kPodCells) fired = kPodCells;
  const Ptr<ModelPart> first = slot->first_model->parts;
  (first + 1)->channel_mask = PodFirstModelPart1Masks[fired];
  (first + 2)->channel_mask = PodFirstModelPart2Masks[fired];
  const Ptr<ModelPart> second = slot->second_model->parts;
  (second + 1)->channel_mask = PodSecondModelPart1Masks[fired];
  (second + 2)->channel_mask = PodSecondModelPart2Masks[fired];
}

// Cycles through the four cells: a full load of 12 with 7 left gives 5, which wraps to point 1.
i32 GetPodLaunchPointIndex::Body(Ptr<WeaponItem> item) {
  const u16 left = item->ammunition;
  const u16 full = item->full_load;
  RunningContext().SetWord(reg::v1, left);
  return (full - left) & (kPodCells - 1);
}

// Switching on overwrites the stored effects without ending them, so each switch on needs a switch
// off before the next.
void SetLaunchPointLoopEffects::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot,
                                     i32 on) {
  if (on != 0) {
    for (i32 n = 0; n < kLoopEffectPoints; ++n) {
      slot->loop_effects[n] = SpawnEffectSimple(kLoopEffect, kOwnSide, machine->owner, nullptr,
                                                slot->launch_points + n, nullptr, 0);
    }
    return;
  }
  for (i32 n = 0; n < kLoopEffectPoints; ++n) {
    const Ptr<void> effect = slot->loop_effects[n];
    // Empty entries are skipped, so switching off twice does no harm, as when the weapon is left
    // after its countdown has already ended.
    if (!effect) continue;
    InitEffectStateOnce(effect);
    slot->loop_effects[n] = nullptr;
  }
}

i32 TimedEffectWeaponTrigger::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  if (ConsumeWeaponRound(machine, slot->item) == 0) return 0;
  SetLaunchPointLoopEffects(machine, slot, 1);
  slot->lock_out = 1;
  machine->timed_effect_countdown = kTimedEffectFrames;
  SetSlotState(slot, TimedEffectWeaponActive);
  return 1;
}

// Only reads the countdown and does not lower it. The effects go out and the slot becomes ready
// once it is zero or less.
i32 TimedEffectWeaponActive::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  const i16 countdown = machine->timed_effect_countdown;
  if (countdown > 0) return countdown;
  SetSlotState(slot, DirectFireWeaponReady);
  SetLaunchPointLoopEffects(machine, slot, 0);
  return 0;
}

i32 LeaveTimedEffectWeapon::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  SetLaunchPointLoopEffects(machine, slot, 0);
  // Leaving shortens the countdown but never lengthens it: 500 becomes 30, while 12 stays 12.
  if (machine->timed_effect_countdown > kTimedEffectAfterLeaving) {
    machine->timed_effect_countdown = kTimedEffectAfterLeaving;
  }
  return PlayWeaponModelsAnimation(slot, slot->item->stow_motion, kDrawBlend, 0);
}

}  // namespace lifted
