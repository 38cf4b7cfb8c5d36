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

// Aimed fire: the second chance at or below which a weapon that does not lock takes the narrow
// window, and the half turn that a degree of the windows is a 180th of.
GLOBAL(0x4D6FD4, NarrowWindowChance, F32);
GLOBAL(0x4D6FD8, AimWindowHalfTurn, F32);

// Burst fire: the lock counts it has latched, and the count below which it waits for more.
struct BurstWork : Record {
  FIELD(0x0, most_locks, i32);
  FIELD(0x4, last_locks, i32);  // when the last lock ended
  FIELD(0x8, threshold, i32);
  FIELD(0xC, locks, i32);  // of the present lock; 0 while there is none
};

#include "lifted/pilot/weapons/routines.def"

}  // namespace lifted
