// The behaviours that weigh the target's bearing and the line to it with the energy, and the
// energy with the distance and the height to the target; and whether there is a target object.
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/steps/chance.h"

namespace lifted {
namespace {

constexpr F32 kDegrees = 180.0f;
constexpr F32 kPercent = 100.0f;
constexpr i32 kLongKept = 120;  // frames of the active behaviour
constexpr u16 kShrunkAreaState = 16;
constexpr u16 kAirborne = 0x1;
constexpr u8 kStriking = 2;
constexpr F32 kHeightSlack = 5.0f;

F32 Angle(u8 degrees) { return ToFloat(i32(degrees)) * SettingsHalfTurn / kDegrees; }
F32 Share(u8 percent) { return ToFloat(i32(percent)) / kPercent; }

}  // namespace

// A template without settings is given the defaults, which stay in the game's data.
void BearingEnergyInit::Body(Ptr<PilotBehaviourEntry>, Ptr<BearingEnergySettings> from,
                             Ptr<BearingEnergyWork> work) {
  if (from->settings_given == 0) {
    from->bearing_centre_degrees = 5;
    from->energy_centre_percent = 60;
    from->energy_width_percent = 20;
    from->least_distance = 200;
    from->bearing_width_degrees = 20;
    from->bearing_limit_degrees = 60;
    from->unk26 = 0;
  }
  work->bearing_centre = Angle(from->bearing_centre_degrees);
  work->bearing_width = Angle(from->bearing_width_degrees);
  work->bearing_limit = Angle(from->bearing_limit_degrees);
  work->energy_centre = Share(from->energy_centre_percent);
  work->energy_width = Share(from->energy_width_percent);
  work->energy_floor = work->energy_centre - work->energy_width;
  if (work->energy_floor < LeastEnergyFloor) work->energy_floor = LeastEnergyFloor.Load();
  work->least_distance = ToFloat(i32(from->least_distance));
  work->unk18 = ToFloat(i32(from->unk26));
}

void EnergyRangeInit::Body(Ptr<PilotBehaviourEntry>, Ptr<EnergyRangeSettings> from,
                           Ptr<EnergyRangeWork> work) {
  if (from->settings_given == 0) {
    from->energy_percents[0] = 70;
    from->energy_percents[1] = 20;
    from->energy_percents[2] = 30;
    from->energy_percents[3] = 10;
    from->distance_centre = 150;
    from->distance_width = 10;
    from->height_margin = 50;
  }
  work->energy_centre = Share(from->energy_percents[0]);
  work->energy_width = Share(from->energy_percents[1]);
  work->active_energy_centre = Share(from->energy_percents[2]);
  work->active_energy_width = Share(from->energy_percents[3]);
  work->distance_centre = ToFloat(i32(from->distance_centre));
  work->distance_width = ToFloat(i32(from->distance_width));
  work->height_margin = ToFloat(i32(from->height_margin));
}

// Not while the target is nearer than the least distance, nor while the line to it is blocked.
F32 ClearShotScore::Body(Ptr<PilotBehaviourEntry>, Ptr<BearingEnergyWork> work) {
  const Ptr<AiPilotRecord> p = CurrentPilot;
  if (work->least_distance > p->target_ground_distance) return 0.0f;
  if (p->line_of_sight == 0) return 0.0f;
  const F32 energy = RisingRamp(p->energy_fraction, work->energy_centre, work->energy_width);
  return energy *
         LinearFalloff(CurrentPilot->target_bearing, work->bearing_centre, work->bearing_width);
}

// While there is energy above the floor and the target lies within the bearing limit; once the
// behaviour has been kept long, only while the area is shrunk.
F32 FacingEnergyScore::Body(Ptr<PilotBehaviourEntry>, Ptr<BearingEnergyWork> work) {
  const Ptr<AiPilotRecord> p = CurrentPilot;
  if (work->energy_floor >= p->energy_fraction) return 0.0f;
  if (p->behaviour_frames > kLongKept && CurrentPilotMachine->state != kShrunkAreaState) {
    return 0.0f;
  }
  const F64 size = Magnitude(CurrentPilot->target_bearing);
  const F64 limit = FloatToDouble(work->bearing_limit);
  if (DoubleCompare(size, limit) <= 0) return FacingEnergyScoreValue;
  return 0.0f;
}

// Nothing while the height to the target, with what the machine carries, falls short of the
// machine's height, the margin and five, or while it passes the margin.
F32 HeightGapScore::Body(Ptr<PilotBehaviourEntry>, Ptr<EnergyRangeWork> work) {
  const F32 height = CurrentPilot->to_target->y;
  const F32 margin = work->height_margin;
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  if ((m->height + margin) + kHeightSlack > height + m->carried_y_offset) return 0.0f;
  if (height > margin) return 0.0f;
  const F32 energy =
      RisingRamp(CurrentPilot->energy_fraction, work->energy_centre, work->energy_width);
  return energy * TriangularWeight(CurrentPilot->target_ground_distance, work->distance_centre,
                                   work->distance_width);
}

// A fixed weight until the behaviour strikes; kept long, it counts only in the air.
F32 PhasedEnergyRangeScore::Body(Ptr<PilotBehaviourEntry> entry, Ptr<EnergyRangeWork> work) {
  if (CurrentPilot->behaviour_frames > kLongKept) {
    if ((CurrentPilotMachine->state_flags & kAirborne) == 0) return 0.0f;
  } else if (entry->run_phase != kStriking) {
    return PhasedEnergyWaitScore;
  }
  const F32 energy = RisingRamp(CurrentPilot->energy_fraction, work->active_energy_centre,
                                work->active_energy_width);
  return energy * TriangularWeight(CurrentPilot->target_ground_distance, work->distance_centre,
                                   work->distance_width);
}

F32 TargetObjectScore::Body() { return CurrentPilot->tracked ? F32(1.0f) : F32(0.0f); }

}  // namespace lifted
