// The table of the game's routines, for the dispatcher.
#pragma once

#include "lifted/kit/table.h"

namespace lifted {

// Every routine that a module declares, sorted by entry. It lives as long as the process.
ModuleRows GameFunctionTable();

// Hands that table to the dispatcher, and lets the host replace the library routines that it names.
void RegisterGameRoutines();

}  // namespace lifted
