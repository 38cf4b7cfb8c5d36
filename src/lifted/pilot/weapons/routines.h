// How a pilot handles its weapons: the rule of each item, its handlers, and the tests that they
// share.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/pilot/steps/records.h"

namespace lifted {

using TacticInstaller =
    Fn<i32(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate> tactic, Ptr<u8> work)>;
GLOBAL(0x447A40, HandlerInstallTable, TacticInstaller[]);  // for each handler kind
// The handler kind of each special item from id 116, as cases of `DefaultHandlerKind`.
GLOBAL(0x4C9D20, SpecialItemKindCases, u32[7]);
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

// Aim-window fire: the windows of the two aim errors in the aim stance and in other states, on
// either side; the floor of the second chance; the half turn of the cone's degrees; and the
// chance, in the stance, of letting the movement go.
GLOBAL(0x4D6FDC, StanceFirstWindow, F32);
GLOBAL(0x4D6FE0, StanceFirstWindowNegative, F32);
GLOBAL(0x4D6FE4, StanceSecondWindow, F32);
GLOBAL(0x4D6FE8, StanceSecondWindowNegative, F32);
GLOBAL(0x4D6FEC, FirstWindow, F32);
GLOBAL(0x4D6FF0, FirstWindowNegative, F32);
GLOBAL(0x4D6FF4, SecondWindow, F32);
GLOBAL(0x4D6FF8, SecondWindowNegative, F32);
GLOBAL(0x4D6FFC, ConeNarrowChance, F32);
GLOBAL(0x4D7000, ConeHalfTurnFactor, F32);
GLOBAL(0x4C9CD0, StanceReleaseChance, F64);

// Reversing fire: the trace line of its inputs, the half turn its angles are printed against, and
// the least first aim error on either side.
GLOBAL(0x4C9CD8, ReversingTraceFormat, char[]);
GLOBAL(0x4D700C, ReversingTraceHalfTurn, F32);
GLOBAL(0x4D7010, ReversingAimFloor, F32);
GLOBAL(0x4D7014, ReversingAimFloorNegative, F32);

// Off-axis fire: the lowest height of the target, and the least size of the first aim error.
GLOBAL(0x4D7018, OffAxisHeightFloor, F32);
GLOBAL(0x4D701C, OffAxisAimFloor, F32);

// Spaced fire: frames since the last shot, and the point that the spacing is measured from.
struct ShotSpacingWork : Record {
  FIELD(0x00, frames, i32);
  FIELD(0x10, point, Vec4);
};

#include "lifted/pilot/weapons/routines.def"

}  // namespace lifted
