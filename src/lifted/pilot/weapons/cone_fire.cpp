// Firing when both aim errors lie within windows: fixed ones, or a cone from the tactic that
// narrows toward the weapon's reach; locked on, on the lock gate instead.
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/movement/windows.h"
#include "lifted/pilot/weapons/handlers.h"
#include "lifted/pilot/weapons/routines.h"
#include "lifted/records/mission.h"

namespace lifted {
namespace {

constexpr u8 kNarrowConeDegrees = 25;
constexpr F32 kDegrees = 180.0f;
constexpr u16 kAimStanceState = 14;
constexpr F32 kInsideArea = -10.0f;  // the margin: at least this far inside the area
constexpr u32 kReleased = kButtonUp | kButtonDown | kButtonL1 | kButtonR1 | kButtonCross;
constexpr u64 kRequested = 0x1;

void ReleaseMovement() { CurrentPilot->pad &= ~kReleased; }

bool WellInsideArea() {
  return BoxOutcodeXZ(CurrentPilotMachine->position, &CurrentMission->area_boxes[0], kInsideArea) ==
         0;
}

}  // namespace

// The lock here is the reference alone, without the flag that the other handlers ask for.
i32 ConeFireTest::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate> tactic,
                       Ptr<WeaponItem> item) {
  if (CurrentPilotMachine->locked_target == CurrentPilotTarget->object) {
    if (LockFireGate(rule, tactic) == 0) return 0;
    if (!ChanceDraw(rule->fire_chance)) return 0;
    rule->lock_frames = 0;
    PressFire();
    return 1;
  }
  // The narrow cone and the first chance stay with the tactic once taken.
  if (item && item->has_fire_control == 0 && rule->second_fire_chance <= ConeNarrowChance) {
    tactic->second_aim_degrees = kNarrowConeDegrees;
    tactic->aim_degrees = kNarrowConeDegrees;
    rule->second_fire_chance = rule->fire_chance.Load();
  }
  const F32 reach = item->range;
  const F32 share = (reach - CurrentPilot->target_distance) / reach;
  const F32 second_window =
      share * ((ToFloat(i32(tactic->aim_degrees)) * ConeHalfTurnFactor) / kDegrees);
  const F32 first_window =
      ((ToFloat(i32(tactic->second_aim_degrees)) * ConeHalfTurnFactor) / kDegrees) * share;
  const Ptr<AiPilotRecord> p = CurrentPilot;
  if (!(Abs(p->target_elevation) < second_window)) return 0;
  if (!(Abs(p->target_bearing) < first_window)) return 0;
  if (p->previous_pad & kButtonSquare) return 0;
  if (!ChanceDraw(rule->second_fire_chance)) return 0;
  PressFire();
  return 1;
}

i32 SightedConeFireRoutine::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate> tactic,
                                 Ptr<WeaponItem> item, Ptr<u8>, Ptr<WeaponItem>,
                                 Ptr<MachineRecord>) {
  if (CurrentPilot->line_of_sight == 0) return 0;
  if (CurrentPilot->target_distance <= item->range) return ConeFireTest(rule, tactic, item);
  return 0;
}

// In the aim stance, with the target in the stance's windows, the machine stands still for the
// cone's shot; otherwise, well inside the area, it now and then stops moving. In other states it
// fires within the fixed windows on a fresh press, and reports having acted, without a shot, while
// a behaviour asks for the frame.
i32 WindowFireRoutine::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate> tactic,
                            Ptr<WeaponItem> item, Ptr<u8>, Ptr<WeaponItem>, Ptr<MachineRecord>) {
  const Ptr<AiPilotRecord> p = CurrentPilot;
  if (CurrentPilotMachine->state == kAimStanceState) {
    if (p->line_of_sight != 0 && p->target_distance < item->range &&
        InWindow(p->target_bearing, StanceFirstWindow, StanceFirstWindowNegative) &&
        InWindow(p->target_elevation, StanceSecondWindow, StanceSecondWindowNegative)) {
      ReleaseMovement();
      return ConeFireTest(rule, tactic, item);
    }
    if (!WellInsideArea()) return 0;
    const F64 drawn = DrawFraction();
    if (DoubleCompare(drawn, StanceReleaseChance.Load()) < 0) ReleaseMovement();
    return 0;
  }
  if (p->frame_flags & kRequested) return 1;
  if (rule->fire_chance <= 0.0f) return 0;
  if (!WellInsideArea()) return 0;
  const Ptr<AiPilotRecord> q = CurrentPilot;
  if (!(q->target_distance < item->range)) return 0;
  if (q->line_of_sight == 0) return 0;
  if (!InWindow(q->target_bearing, FirstWindow, FirstWindowNegative)) return 0;
  if (!InWindow(q->target_elevation, SecondWindow, SecondWindowNegative)) return 0;
  if (q->previous_pad & kButtonSquare) return 0;
  PressFire();
  return 0;
}

}  // namespace lifted
