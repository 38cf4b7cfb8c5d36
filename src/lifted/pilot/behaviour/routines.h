// How a pilot chooses: the factors that its scores are built from, the choice of its behaviour
// and of its weapon, and what it learns from hits.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/pilot/steps/records.h"
#include "lifted/records/mission.h"

namespace lifted {

using PilotScoreRoutine = Fn<F32(Ptr<PilotBehaviourEntry> entry, Ptr<u8> parameters)>;

// The routines of each kind of behaviour.
struct BehaviourKindRow : Record {
  SIZE(24);
  FIELD(0x00, set_up,
        Fn<void(Ptr<PilotBehaviourEntry> entry, Ptr<PilotBehaviourTemplate> from,
                Ptr<u8> parameters)>);
  FIELD(0x04, score, PilotScoreRoutine);
  FIELD(0x08, current_score, PilotScoreRoutine);
  FIELD(0x0C, accept, Fn<i32(Ptr<PilotBehaviourEntry> entry, u32 argument, Ptr<u8> parameters)>);
  FIELD(0x10, routine, PilotBehaviourRoutine);
  FIELD(0x14, progress, Fn<i32(Ptr<PilotBehaviourEntry> entry, Ptr<Vec4> movement)>);
};
GLOBAL(0x447900, BehaviourKindTable, BehaviourKindRow[]);
// The conditions that weigh a behaviour for its descriptor's use.
GLOBAL(0x447A38, FirstConditionRoutine, Fn<F32(Ptr<u32> condition)>);
GLOBAL(0x447A3C, SecondConditionRoutine, Fn<F32(Ptr<u32> condition)>);

// A condition on the own machine that weighs a behaviour: a ramp over a share of an amount.
struct ConditionDescriptor : Record {
  SIZE(4);
  FIELD(0x0, enabled, u8);
  FIELD(0x1, falling, u8);  // not 0: the weight falls as the amount grows
  FIELD(0x2, centre_percent, u8);
  FIELD(0x3, half_width_percent, u8);
};

GLOBAL(0x4D6FB4, NoseAngleDivisor, F32);
GLOBAL(0x4D6FB8, NoseAngleDivisorNegative, F32);
GLOBAL(0x4D6FD0, ConstantScoreValue, F32);

// The continuations of the area edge score for the outcodes 1 to 10.
GLOBAL(0x4C9C80, AreaEdgeCaseTable, u32[10]);

// The bearings, seen from the target, at which its facing stops counting, on either side.
GLOBAL(0x4D6F24, FacingLimitA, F32);
GLOBAL(0x4D6F28, FacingLimitANegative, F32);
GLOBAL(0x4D6F30, FacingLimitB, F32);
GLOBAL(0x4D6F34, FacingLimitBNegative, F32);

// The situation scores: the spread of the preferred distance, the half turn that a degree is a
// 180th of, and the energy ramps and loads of the scores that weigh energy and ammunition.
GLOBAL(0x4D6F50, PreferredDistanceSpread, F32);  // of the distance, either side
GLOBAL(0x4D6F54, ConeHalfTurn, F32);
GLOBAL(0x4D6F58, EnergyAmmoEnergyWidth, F32);
GLOBAL(0x4D6F5C, EnergyAmmoLoadShare, F32);
GLOBAL(0x4D6F60, EnergyHeightAmmoEnergyWidth, F32);
GLOBAL(0x4D6F64, EnergyHeightAmmoLoadShare, F32);
GLOBAL(0x4D6F68, HeightEnergyRangeEnergyCentre, F32);
GLOBAL(0x4D6F6C, HeightEnergyRangeEnergyWidth, F32);
GLOBAL(0x4D6F70, EnergyRangeEnergyCentre, F32);
GLOBAL(0x4D6F74, EnergyRangeEnergyWidth, F32);

// What the firing-cone behaviour's template holds, and what its set-up makes of it.
struct FiringConeSettings : PilotBehaviourTemplate {
  FIELD(0x1C, horizontal_degrees, u8);
  FIELD(0x1D, vertical_degrees, u8);
  FIELD(0x1E, energy_centre_percent, u8);
  FIELD(0x1F, energy_width_percent, u8);
};
struct FiringConeWork : Record {
  SIZE(16);
  FIELD(0x0, vertical_half_angle, F32);
  FIELD(0x4, horizontal_half_angle, F32);
  FIELD(0x8, energy_centre, F32);
  FIELD(0xC, energy_width, F32);
};

// The behaviours that weigh the target's bearing with the energy, and the energy with a range.
GLOBAL(0x4D6F98, SettingsHalfTurn, F32);  // the half turn that a degree is a 180th of
GLOBAL(0x4D6F9C, LeastEnergyFloor, F32);
GLOBAL(0x4D6FA0, FacingEnergyScoreValue, F32);
GLOBAL(0x4D6FA4, PhasedEnergyWaitScore, F32);  // before the behaviour's strike

struct BearingEnergySettings : PilotBehaviourTemplate {
  FIELD(0x1C, bearing_centre_degrees, u8);
  FIELD(0x1D, bearing_width_degrees, u8);
  FIELD(0x1E, bearing_limit_degrees, u8);
  FIELD(0x1F, energy_centre_percent, u8);
  FIELD(0x20, energy_width_percent, u8);
  FIELD(0x24, least_distance, i16);
  FIELD(0x26, unk26, i16);
};
struct BearingEnergyWork : Record {
  SIZE(0x20);
  FIELD(0x00, bearing_centre, F32);
  FIELD(0x04, bearing_width, F32);
  FIELD(0x08, energy_centre, F32);
  FIELD(0x0C, energy_width, F32);
  FIELD(0x10, energy_floor, F32);
  FIELD(0x14, least_distance, F32);  // horizontal, to the target
  FIELD(0x18, unk18, F32);
  FIELD(0x1C, bearing_limit, F32);
};

struct EnergyRangeSettings : PilotBehaviourTemplate {
  FIELD(0x1C, energy_percents, u8[4]);  // centre and width while waiting, then while active
  FIELD(0x24, distance_centre, i16);
  FIELD(0x26, distance_width, i16);
  FIELD(0x28, height_margin, i16);
};
struct EnergyRangeWork : Record {
  SIZE(0x1C);
  FIELD(0x00, energy_centre, F32);
  FIELD(0x04, energy_width, F32);
  FIELD(0x08, active_energy_centre, F32);
  FIELD(0x0C, active_energy_width, F32);
  FIELD(0x10, distance_centre, F32);
  FIELD(0x14, distance_width, F32);
  FIELD(0x18, height_margin, F32);
};

#include "lifted/pilot/behaviour/routines.def"

}  // namespace lifted
