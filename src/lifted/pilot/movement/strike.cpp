// The behaviours that close in to strike: approaching and hovering at the target's height, stepping
// out of its line of fire with the special action charged, and jumping to its height.
#include "lifted/machine/actions/records.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/movement/windows.h"
#include "lifted/pilot/steps/chance.h"
#include "lifted/pilot/steps/travel.h"

namespace lifted {
namespace {

constexpr u64 kSkipDefaultStep = 0x2;
constexpr u32 kSideButtons = kButtonL1 | kButtonR1;
constexpr F32 kBelowTarget = 10.0f;  // the level the jumps aim at, under the target's height
constexpr F32 kHoverReach = 100.0f;
constexpr F32 kStrikeReach = 50.0f;
constexpr F32 kStrikeLevel = 5.0f;
constexpr F32 kCloseStrikeReach = 20.0f;
constexpr u16 kHoverState = 16;
constexpr u16 kStateAirborneStart = 7;
constexpr u16 kAirborne = 0x1;
constexpr u32 kFlying = 0x10000;  // of the machine's flags
constexpr i16 kChargeHeld = 90;   // frames into the charge that end the sidestep

// Twice the cost, in words as the console doubles them.
bool CanPayTwice(Ptr<MachineRecord> m) {
  return i32(u32(m->spec->special_action_cost) * 2) < m->energy;
}

void PressSide(Ptr<AiPilotRecord> p, u32 side) { p->pad = (p->pad & ~kSideButtons) | side; }

// Moving up, the jump is pressed while the travel still to come would carry the machine past the
// level; falling or still, while it is near the target and above the level.
void HoverAtTargetLevel() {
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  const Ptr<MachineRecord> t = CurrentPilotTarget;
  const F32 v = m->velocity->y;
  if (v > 0.0f) {
    const F32 a = m->spec->thrust_acceleration;
    const i32 frames = FramesToStop(v, a);
    if (t->position->y > CurrentPilot->height_scale && CanPayTwice(m)) {
      const F32 travel = v * ToFloat(frames) - a * ToFloat(TriangleOf(frames));
      const F32 gap = -((m->position->y - t->position->y) + kBelowTarget);
      if (travel > gap && (m->spec->energy_threshold >> 1) < m->energy) PressButton4000InPlace();
    }
  } else if (CurrentPilot->target_distance < kHoverReach &&
             m->position->y > t->position->y - kBelowTarget && CanPayTwice(m)) {
    PressButton4000InPlace();
  }
}

}  // namespace

void ApproachHoverStrikeAction::Body() {
  CurrentPilot->frame_flags |= kSkipDefaultStep;
  TrackAimPoint();
  const Ptr<AiPilotRecord> p = CurrentPilot;
  const F32 bearing = p->target_bearing;
  if (bearing >= 0.0f ? bearing >= BackOffBearing : -bearing >= BackOffBearingNegative) {
    p->pad |= kButtonDown;
  } else {
    p->pad |= kButtonUp;
    if (InWindow(bearing, SidestepWindow, SidestepWindowNegative)) {
      if (bearing > SidestepLeftBeyond) {
        PressSide(p, kButtonL1);
      } else if (bearing < SidestepRightBelow) {
        PressSide(p, kButtonR1);
      }
    }
  }
  // Within the reach of a target that holds a lock: out of its way, whatever the sidestep was.
  if (p->target_distance < p->target_range && CurrentPilotTarget->locked_target) {
    PressSide(p, p->own_bearing < 0.0f ? u32(kButtonR1) : u32(kButtonL1));
  }
  HoverAtTargetLevel();
  const Ptr<AiPilotRecord> q = CurrentPilot;
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  if (m->spec->special_action_cost < m->energy && q->target_distance < kStrikeReach &&
      Abs(q->to_target->y) < kStrikeLevel &&
      InWindow(q->target_bearing, StrikeWindow, StrikeWindowNegative)) {
    q->pad |= kButtonCircle;
  }
}

// Forward and out of the target's nose line; R3 charges the special action, which is let loose
// with the circle once the charge has held and the target is near and ahead.
void SidestepStrikeAction::Body(Ptr<PilotBehaviourEntry> entry) {
  CurrentPilot->frame_flags |= kSkipDefaultStep;
  CurrentPilot->pad |= kButtonUp;
  if (SizeBelow(CurrentPilot->own_bearing, NoseLineLimit.Load())) {
    CurrentPilot->pad |= CurrentPilot->own_bearing < 0.0f ? u32(kButtonR1) : u32(kButtonL1);
  }
  TrackAimPoint();
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  switch (entry->run_phase) {
    case 0:
      if (m->state == kHoverState) {
        entry->run_phase = 2;
      } else {
        CurrentPilot->pad |= kButtonR3;
        entry->run_phase = 1;
      }
      break;
    case 1: {
      const Ptr<ActionStateRecord> action = m->charged_action.As<ActionStateRecord>();
      if (action->state == kActionCharge && action->counter == kChargeHeld) {
        CurrentPilot->pad &= ~kSideButtons;
        entry->run_phase = 2;
      }
      break;
    }
    case 2:
      if (SizeBelow(CurrentPilot->target_bearing, StrikeFacingLimit.Load()) &&
          CurrentPilot->target_ground_distance < kCloseStrikeReach) {
        CurrentPilot->pad |= kButtonCircle;
      }
      break;
    case 3:
      if (m->state == kHoverState) CurrentPilot->pad |= kButtonR3;
      break;
    default: break;
  }
}

// Jumps, waits for the machine to leave the ground, then climbs to the target's height.
void JumpToTargetHeightAction::Body(Ptr<PilotBehaviourEntry> entry, Ptr<EnergyRangeWork> work) {
  TrackAimPoint();
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  if (m->state_flags & kAirborne) entry->run_phase = 2;
  switch (entry->run_phase) {
    case 0:
      if ((m->spec->flags & kFlying) == 0) {
        entry->run_phase = 2;
        return;
      }
      if (m->state == kStateAirborneStart) {
        entry->run_phase = 1;
        return;
      }
      PressButton4000OnFlag();
      return;
    case 2: PressButton4000ForHeight(work->height_margin); return;
    default: return;
  }
}

}  // namespace lifted
