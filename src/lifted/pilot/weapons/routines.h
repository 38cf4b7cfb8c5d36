// How a pilot handles its weapons: the rule of each item, its handlers, and the tests that they
// share.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/pilot/steps/records.h"

namespace lifted {

using TacticInstaller =
    Fn<i32(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate> tactic, Ptr<u8> work)>;
GLOBAL(0x447A40, HandlerInstallTable, TacticInstaller[]);  // for each handler kind
GLOBAL(0x4D7020, EngagementReachFactor, F32);  // the farthest engagement, in weapon reaches

#include "lifted/pilot/weapons/routines.def"

}  // namespace lifted
