// Scores of the pilot's situation: how near it is to its weapon's distance, how low its energy or
// ammunition runs, whether it stands in the target's line of fire, and how high the target flies.
#include "lifted/pilot/behaviour/routines.h"

namespace lifted {
namespace {

constexpr u8 kStanding = 0;
constexpr u8 kWalking = 3;
constexpr F32 kDegrees = 180.0f;
constexpr F32 kPercent = 100.0f;

// How far the target hangs above its ground, as a negative number when it flies.
F32 TargetHeightTerm() {
  const Ptr<MachineRecord> t = CurrentPilotTarget;
  return t->support_y - t->position->y;
}

// The emptier the current weapon item, the more attractive the behaviour; it counts only while
// the entry asks for it and the target's energy is free.
F32 WithAmmunition(Ptr<PilotBehaviourEntry> entry, F32 score, F32 load_share) {
  if (entry->unk0E4 != 0) return score;
  const Ptr<MachineRecord> t = CurrentPilotTarget;
  if (t->status & MachineRecord::kEnergyLocked) return score;
  if (t->energy_lock_timer >= 1) return score;
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  const Ptr<WeaponItem> item = &m->spec->weapon_items[m->weapon_slot];
  const F32 left = ToFloat(i32(item->ammunition));
  const F32 load = ToFloat(i32(item->full_load)) * load_share;
  return score * LinearFalloff(left, load, load);
}

}  // namespace

F32 PreferredDistanceScore::Body(Ptr<PilotBehaviourEntry>, Ptr<u8>) {
  const Ptr<AiPilotRecord> p = CurrentPilot;
  const F32 distance = p->engagement_distance;
  return LinearFalloff(p->target_ground_distance, distance, distance * PreferredDistanceSpread) *
         0.75f;
}

F32 LowEnergyScore::Body(Ptr<PilotBehaviourEntry>, Ptr<u8>) {
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  const u8 movement = m->spec->movement_class;
  if (movement != kStanding && movement != kWalking) return 0.0f;
  if (m->energy < (m->spec->starting_energy >> 2)) {
    return m->position->y - m->support_y > -10.0f ? F32(1.0f) : F32(0.5f);
  }
  return 0.5f;
}

// A template without settings is given the defaults, which stay in the game's data.
i32 FiringConeInit::Body(Ptr<PilotBehaviourEntry>, Ptr<FiringConeSettings> from,
                         Ptr<FiringConeWork> work) {
  if (from->settings_given == 0) {
    from->vertical_degrees = 45;
    from->energy_centre_percent = 60;
    from->energy_width_percent = 30;
    from->horizontal_degrees = 45;
  }
  work->horizontal_half_angle = ConeHalfTurn * ToFloat(i32(from->horizontal_degrees)) / kDegrees;
  work->vertical_half_angle = ConeHalfTurn * ToFloat(i32(from->vertical_degrees)) / kDegrees;
  work->energy_centre = ToFloat(i32(from->energy_centre_percent)) / kPercent;
  work->energy_width = ToFloat(i32(from->energy_width_percent)) / kPercent;
  return 1;
}

// Vetoed while the own machine stands in the target's cone of fire and within its reach.
F32 FiringConeScore::Body(Ptr<PilotBehaviourEntry>, Ptr<FiringConeWork> work) {
  const Ptr<AiPilotRecord> p = CurrentPilot;
  if (p->line_of_sight != 0 && Abs(p->own_elevation) < work->vertical_half_angle &&
      Abs(p->own_bearing) < work->horizontal_half_angle && p->target_range > p->target_distance) {
    return 0.0f;
  }
  return LinearFalloff(p->energy_fraction, work->energy_centre, work->energy_width);
}

F32 EnergyAmmoScore::Body(Ptr<PilotBehaviourEntry> entry, Ptr<u8>) {
  const F32 score = RisingRamp(CurrentPilot->energy_fraction, 0.5f, EnergyAmmoEnergyWidth);
  return WithAmmunition(entry, score, EnergyAmmoLoadShare);
}

F32 EnergyHeightAmmoScore::Body(Ptr<PilotBehaviourEntry> entry, Ptr<u8>) {
  const F32 energy = RisingRamp(CurrentPilot->energy_fraction, 0.5f, EnergyHeightAmmoEnergyWidth);
  const F32 score = energy * LinearFalloff(TargetHeightTerm(), 10.0f, 40.0f);
  return WithAmmunition(entry, score, EnergyHeightAmmoLoadShare);
}

F32 HeightEnergyRangeScore::Body(Ptr<PilotBehaviourEntry>, Ptr<u8>) {
  const F32 height = RisingRamp(TargetHeightTerm(), 10.0f, 10.0f);
  const F32 energy = RisingRamp(CurrentPilot->energy_fraction, HeightEnergyRangeEnergyCentre,
                                HeightEnergyRangeEnergyWidth);
  const F32 range = LinearFalloff(CurrentPilot->target_ground_distance, 150.0f, 60.0f);
  return height * energy * range;
}

F32 EnergyRangeScore::Body(Ptr<PilotBehaviourEntry>, Ptr<u8>) {
  const F32 energy =
      RisingRamp(CurrentPilot->energy_fraction, EnergyRangeEnergyCentre, EnergyRangeEnergyWidth);
  return energy * LinearFalloff(CurrentPilot->target_ground_distance, 210.0f, 60.0f);
}

}  // namespace lifted
