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

#include "lifted/pilot/behaviour/routines.def"

}  // namespace lifted
