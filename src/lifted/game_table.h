// The table of the game's routines, for the dispatcher.
#pragma once

#include "lifted/kit/table.h"

namespace lifted {

// Every routine that a module declares, sorted by entry. It lives as long as the process.
ModuleRows GameFunctionTable();

}  // namespace lifted
