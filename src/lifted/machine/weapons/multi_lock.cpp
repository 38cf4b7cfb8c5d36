// The multi-lock launcher: the fire control locks targets for it, and a trigger fires one volley
// for each lock, target after target.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/render/animation/routines.h"

namespace lifted {

namespace {

// The ready state fits the number of allowed locks to the rounds left, runs the fire control and
// calls the trigger. The trigger looks for a locked entry through slot->targets and, if it finds
// one, hands over to the volley state. That state fires at the entry, releases one lock and
// searches again until no entry is left, then goes back to ready. The volley state reads the entry
// without searching first, so it must be entered only after a successful search.
constexpr i32 kDrawBlend = 10;
constexpr i32 kOwnSide = 2;
constexpr u8 kStowedPoseKind = 5;
// Holds the lock-out up during the burst; the last volley replaces it with the item's reload_wait.
constexpr i16 kBurstLockOut = 255;
constexpr i32 kVariantItem = 85;
constexpr i8 kSpawnVariants = 6;

}  // namespace

i32 SetUpMultiLockLauncher::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  static_cast<void>(machine);
  slot->enter = EnterMultiLockLauncher;
  slot->inactive = PoseStowedWeaponModels;
  slot->leave = LeaveMultiLockLauncher;
  slot->ready_state = MultiLockLauncherReady;
  slot->fire_callback = RunMachineFireCallback;
  slot->trigger = MultiLockLauncherTrigger;
  return 0;
}

i32 EnterMultiLockLauncher::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  SetSlotState(slot, MultiLockLauncherReady);
  StartWeaponPose(machine, slot);
  return PlayWeaponModelsAnimation(slot, slot->item->draw_motion, kDrawBlend, 0);
}

i32 LeaveMultiLockLauncher::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  slot->first_model->parts->animation_locked = 0;
  EndWeaponPose(machine, slot);
  PlayWeaponModelsAnimation(slot, slot->item->stow_motion, kDrawBlend, 0);
  return 1;
}

i32 MultiLockLauncherReady::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  // Locking waits for the end of the draw motion and of the lock-out, but the trigger is tested on
  // every call.
  if (IsWeaponModelAnimationDone(slot, slot->item->draw_motion) != 0 && slot->lock_out == 0) {
    const Ptr<WeaponItem> item = slot->item;
    const i32 shots = item->shots_per_trigger;
    const i32 allowance = item->lock_allowance;
    const i32 left = item->ammunition;
    // With 4 locks of 2 shots, 10 rounds are more than the 8 needed and restore the full
    // allowance; 5 rounds allow 5 / 2 = 2 locks.
    if (allowance * shots < left) {
      item->lock_allowance = static_cast<i16>(item->full_lock_allowance);
    } else {
      // With no shots per lock (and no shots left) there is nothing to divide; one lock stays.
      const i32 locks = shots == 0 ? 0 : left / shots;
      item->lock_allowance = static_cast<i16>(locks);
      // Keeps one lock possible when fewer rounds are left than a volley takes.
      if (item->lock_allowance <= 0) item->lock_allowance = 1;
    }
    UpdateWeaponFireControl(machine, slot);
  }
  if (IsWeaponTriggerActive(machine, slot) != 0) {
    const SlotRoutine trigger = slot->trigger;
    trigger(machine, slot);
  }
  return 1;
}

i32 MultiLockLauncherTrigger::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  BeginTargetIteration(slot->targets, LockOnOf(machine));
  // Without a locked target nothing changes: no lock-out, and the slot stays ready.
  if (NextTargetEntry(slot->targets) == 0) return 0;
  slot->lock_out = kBurstLockOut;
  SetSlotState(slot, MultiLockLauncherVolley);
  return 1;
}

i32 MultiLockLauncherVolley::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  if (slot->step == 0) {
    // The countdown below takes this to zero in the same call, so the first volley is not delayed.
    slot->next_volley = 1;
    slot->step = static_cast<i16>(slot->step + 1);
    slot->volleys_fired = 0;
  }
  const i32 countdown = slot->next_volley - 1;
  slot->next_volley = countdown;
  if (countdown > 0) return 0;
  const Ptr<ObjectRecord> target = *slot->targets->entry.Load();
  // An entry without a target fires nothing, but its lock is still released below, so the burst
  // moves on.
  if (target) {
    i32 shot = 0;
    while (shot < static_cast<i32>(slot->item->shots_per_trigger)) {
      if (LaunchShotAtTarget(machine, slot, shot, target) == 0) break;
      ++shot;
    }
    // Called once for a volley, however many shots it had.
    if (shot > 0) RunMachineFireCallback(machine, slot);
  }
  slot->volleys_fired = slot->volleys_fired + 1;
  // Must come before the new search, which would otherwise find the same lock again.
  ReleaseOneTargetLock(slot->targets->entry.Load().As<LockOnTargetEntry>());
  BeginTargetIteration(slot->targets, LockOnOf(machine));
  if (NextTargetEntry(slot->targets) != 0) {
    slot->next_volley = slot->item->shot_interval;
    return 0;
  }
  SetSlotState(slot, MultiLockLauncherReady);
  slot->lock_out = slot->item->reload_wait;
  return 0;
}

i32 LaunchShotAtTarget::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot, i32 shot,
                             Ptr<ObjectRecord> target) {
  const Ptr<WeaponItem> item = slot->item;
  // The round is taken first, so a failure spawns nothing and ends the volley.
  if (ConsumeWeaponRound(machine, item) == 0) return 0;
  if (item->id == kVariantItem) {
    // Set ahead of the spawn it is meant for. The number kept in the machine runs from 0 to 5 and
    // then returns to 0.
    SetSpawnVariant(machine->spawn_variant);
    machine->spawn_variant = static_cast<i8>((machine->spawn_variant + 1) % kSpawnVariants);
  }
  SpawnEffectSimple(item->effect, kOwnSide, machine->owner, item->shot_parameters,
                    slot->launch_points + shot, nullptr, target);
  return 1;
}

i32 RunMachineFireCallback::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  static_cast<void>(slot);  // left in its register for the callback
  const Fn<i32(Ptr<MachineRecord>)> callback =
      machine->volley_hook.Load().As<i32(Ptr<MachineRecord>)>();
  if (!callback) return 0;
  return callback(machine);
}

i32 PoseStowedWeaponModels::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  static_cast<void>(machine);
  if (slot->item->pose_kind != kStowedPoseKind) return 0;
  const auto pose = [](Ptr<ModelRecord> model) {
    model->parts->animation_locked = 0;
    UpdateNodeTree(model->parts, model->matrix);
  };
  pose(slot->first_model);
  if (slot->second_model) pose(slot->second_model);
  return 0;
}

}  // namespace lifted
