// Calls through the words of the game's per-mission routine tables.
#pragma once

#include "lifted/mission/runtime/routines.h"

namespace lifted {

// Calls `routine`, read from the table named `table`. A word that is no routine stops the run with
// a text that names the table and the word.
void CallMissionRoutine(const char* table, MissionRoutine routine, u32 return_address);

}  // namespace lifted
