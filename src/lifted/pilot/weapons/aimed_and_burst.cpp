// Two ways of firing: aimed, within a window that narrows with the distance unless the machine is
// locked on; and in bursts, after collecting locks.
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/movement/windows.h"
#include "lifted/pilot/weapons/handlers.h"
#include "lifted/pilot/weapons/routines.h"

namespace lifted {
namespace {

constexpr i32 kActed = 1;
constexpr u8 kNarrowWindowDegrees = 25;
constexpr F32 kDegrees = 180.0f;
constexpr i32 kDampedKind = 75;  // its aimed chance falls with the target's first status timer
constexpr i32 kCloseKind = 71;   // weighted for short distances
constexpr i32 kCarriedKindA = 68;
constexpr i32 kCarriedKindB = 83;  // with kCarriedKindA: fired only while carried high enough
constexpr F32 kLeastCarriedHeight = 200.0f;
constexpr i16 kAnyLockCount = 1;
constexpr u32 kTargetFillable = 0x1000000;  // of the target's flags

}  // namespace

// The windows are widest at no distance and empty at the reach; an aimed shot needs a fresh
// press of the button.
i32 AimedFireRoutine::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate> tactic,
                           Ptr<WeaponItem> item, Ptr<u8>, Ptr<WeaponItem>, Ptr<MachineRecord>) {
  if (CurrentPilot->target_distance > item->range) return kActed;
  if (CurrentPilot->line_of_sight == 0) return 0;
  if (LockedOnTarget()) {
    if (LockFireGate(rule, tactic) == 0) return 0;
    if (!ChanceDraw(rule->fire_chance)) return 0;
    rule->lock_frames = 0;
    PressFire();
    return 1;
  }
  // The narrow window and the first chance stay with the tactic once taken.
  if (item->has_fire_control == 0 && rule->second_fire_chance <= NarrowWindowChance) {
    tactic->second_aim_degrees = kNarrowWindowDegrees;
    tactic->aim_degrees = kNarrowWindowDegrees;
    rule->second_fire_chance = rule->fire_chance.Load();
  }
  const F32 first_degrees = ToFloat(i32(tactic->aim_degrees));
  const F32 second_degrees = ToFloat(i32(tactic->second_aim_degrees));
  const F32 reach = item->range;
  const F32 share = (reach - CurrentPilot->target_distance) / reach;
  const F32 first_window = share * ((first_degrees * AimWindowHalfTurn) / kDegrees);
  const F32 second_window = ((AimWindowHalfTurn * second_degrees) / kDegrees) * share;
  F32 chance = rule->second_fire_chance;
  if (item->id == kDampedKind) {
    chance =
        chance * LinearFalloff(ToFloat(i32(CurrentPilotTarget->status_timer_a)), 120.0f, 120.0f);
  }
  const Ptr<AiPilotRecord> p = CurrentPilot;
  if (!InWindow(p->target_elevation, first_window, first_window)) return 0;
  if (!InWindow(p->target_bearing, second_window, second_window)) return 0;
  if (p->previous_pad & kButtonSquare) return 0;
  if (!ChanceDraw(chance)) return 0;
  PressFire();
  return 1;
}

F32 AimedFireWeight::Body(Ptr<PilotWeaponRule>, Ptr<WeaponItem> item, Ptr<u8>) {
  return WeaponRangeWeight(item);
}

i32 InstallAimedFire::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate>, Ptr<u8>) {
  rule->routine = AimedFireRoutine;
  rule->score = AimedFireWeight;
  return 0;
}

// While the count latched in this lock is below the threshold, the fuller the lock, the likelier
// the shot; once it has reached it, the first chance, and each such shot raises the threshold up
// to the most locks latched. Leaving a lock puts the threshold one under its count, then to 1.
i32 BurstFireRoutine::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate>,
                           Ptr<WeaponItem> item, Ptr<u8> parameters, Ptr<WeaponItem>,
                           Ptr<MachineRecord>) {
  const Ptr<BurstWork> work = parameters.As<BurstWork>();
  if (LockedOnTarget()) {
    work->locks = i32(CurrentPilotMachine->lock_on->lock_total);
  } else if (work->locks != 0) {
    work->last_locks = work->locks.Load();
    work->locks = 0;
    const i32 threshold = work->last_locks - 1;
    work->threshold = threshold <= 0 ? 1 : threshold;
  } else {
    work->last_locks = 0;
    work->threshold = 1;
  }
  if (work->most_locks < work->locks) work->most_locks = work->locks.Load();

  const i32 kind = item->id;
  if (kind == kCarriedKindA || kind == kCarriedKindB) {
    if (CurrentPilotMachine->carried_y_offset < kLeastCarriedHeight) return kActed;
  } else if (CurrentPilot->line_of_sight == 0) {
    return kActed;
  }

  const Ptr<MachineRecord> own = CurrentPilotMachine;
  if (own->lock_on->locks_left != 0 && work->locks < work->threshold) {
    const u16 count = own->lock_on->lock_total;
    if (own->lock_on->entries[0]->lock_progress != kAnyLockCount && count != item->ammunition) {
      return 0;
    }
    const F32 fill = ToFloat(i32(count)) / ToFloat(i32(item->has_fire_control));
    const F32 factor = PullTowardHalf(fill) + 0.25f;
    if ((CurrentPilotTarget->spec->flags & kTargetFillable) == 0) return 0;
    if (!ChanceDraw(rule->fire_chance * factor)) return 0;
    PressFire();
    return 1;
  }
  if (!ChanceDraw(rule->fire_chance)) return 0;
  PressFire();
  if (work->threshold < work->most_locks) work->threshold = work->threshold + 1;
  return 1;
}

// Nothing while either machine's timer runs; the close kind is best near, the others far.
F32 BurstFireWeight::Body(Ptr<PilotWeaponRule>, Ptr<WeaponItem> item, Ptr<u8>) {
  if (CurrentPilotMachine->status_timer_a != 0) return 0.0f;
  if (CurrentPilotTarget->timed_effect_countdown != 0) return 0.0f;
  const F32 distance = CurrentPilot->target_distance;
  if (item->id == kCloseKind) return LinearFalloff(distance, item->range, item->range);
  return RisingRamp(distance, 100.0f, 50.0f);
}

i32 InstallBurstFire::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate>,
                           Ptr<u8> parameters) {
  const Ptr<BurstWork> work = parameters.As<BurstWork>();
  rule->routine = BurstFireRoutine;
  rule->score = BurstFireWeight;
  work->most_locks = 0;
  work->last_locks = 0;
  work->locks = 0;
  work->threshold = i32(rule->item->has_fire_control);
  return 1;
}

}  // namespace lifted
