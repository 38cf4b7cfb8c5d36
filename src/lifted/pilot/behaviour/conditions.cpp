// Conditions on the own machine that weigh a behaviour, and the simplest behaviour scores.
#include "lifted/pilot/behaviour/routines.h"

namespace lifted {

// The ramp's centre and half width are shares of the reference amount.
F32 ConditionWeight::Body(i32 value, i32 reference, Ptr<ConditionDescriptor> condition) {
  const F32 centre = ToFloat(reference * i32(condition->centre_percent)) / 100.0f;
  const F32 half_width = ToFloat(reference * i32(condition->half_width_percent)) / 100.0f;
  const F32 x = ToFloat(value);
  if (condition->falling != 0) return LinearFalloff(x, centre, half_width);
  return RisingRamp(x, centre, half_width);
}

// Of the weapon whose descriptors built the behaviours.
F32 AmmoConditionWeight::Body(Ptr<ConditionDescriptor> condition) {
  const Ptr<WeaponItem> item = &CurrentPilotMachine->spec->weapon_items[CurrentPilot->weapon];
  return ConditionWeight(item->ammunition, item->full_load, condition);
}

F32 ApConditionWeight::Body(Ptr<ConditionDescriptor> condition) {
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  return ConditionWeight(m->ap, m->spec->max_ap, condition);
}

// Less the farther the machine is off the target's nose; not bounded below.
F32 NoseAngleScore::Body() {
  const Ptr<AiPilotRecord> p = CurrentPilot;
  const F32 angle = p->own_bearing;
  const F32 share = angle >= 0.0f ? angle / NoseAngleDivisor : -angle / NoseAngleDivisorNegative;
  return p->traits[2] * (1.0f - share);
}

F32 ConstantScore::Body() { return ConstantScoreValue; }

F32 ZeroScore::Body() { return 0.0f; }

}  // namespace lifted
