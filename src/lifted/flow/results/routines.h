// What follows a mission: the payout, and the screen that shows it. ComputeMissionPayout and
// TitleScreen are for one player, ComputeVersusPayout and VersusResultsScreen for two. Both screens
// keep their counters in player 0's ledger and rely on ResetLedgerRecords having run since the
// last.
//
// The sprite, text and number drawers serve every 2D screen. Their x counts the frame's 640 pixels
// and their y its 448 rows; u and v are texels of a sheet of 256 by 256. A number's x is that of
// its last digit.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct FlatColourWords;
struct MachineRecord;

#include "lifted/flow/results/routines.def"

}  // namespace lifted
