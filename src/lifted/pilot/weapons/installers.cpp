// The installers that give a weapon rule its pair of handlers, and the weights that go with them.
#include "lifted/pilot/weapons/routines.h"

namespace lifted {
namespace {

constexpr u32 kSightedCone = 0x20000;  // of the machine's flags

i32 Install(Ptr<PilotWeaponRule> rule, PilotWeaponRoutine fire, PilotWeaponWeight weight) {
  rule->routine = fire;
  rule->score = weight;
  return 0;
}

}  // namespace

// Chosen once, at set-up, by the machine's flags.
i32 InstallWindowOrConeFire::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate>,
                                  Ptr<u8>) {
  if (CurrentPilotMachine->spec->flags & kSightedCone) {
    return Install(rule, SightedConeFireRoutine, SightedConeFireWeight);
  }
  return Install(rule, WindowFireRoutine, WindowFireWeight);
}

i32 InstallSpacedChanceFire::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate>,
                                  Ptr<u8>) {
  return Install(rule, SpacedChanceFireRoutine, SpacedChanceFireWeight);
}

i32 InstallChanceFireA::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate>, Ptr<u8>) {
  return Install(rule, ChanceFireRoutineA, ChanceFireWeightA);
}

i32 InstallChanceFireB::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate>, Ptr<u8>) {
  return Install(rule, ChanceFireRoutineB, ChanceFireWeightB);
}

i32 InstallReversingFire::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate>, Ptr<u8>) {
  return Install(rule, ReversingFireRoutine, ReversingFireWeight);
}

i32 InstallOffAxisFire::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate>, Ptr<u8>) {
  return Install(rule, OffAxisFireRoutine, OffAxisFireWeight);
}

// Each of the seven weights is the range weight of the item.
F32 WindowFireWeight::Body(Ptr<PilotWeaponRule>, Ptr<WeaponItem> item, Ptr<u8>) {
  return WeaponRangeWeight(item);
}

F32 ConstantWeightOne::Body() { return 1.0f; }

}  // namespace lifted
