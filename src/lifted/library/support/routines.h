// What the game's compiler relies on: static constructors, 64-bit products and quotients, and the
// copy, fill and compare routines.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// The runtime library's own state. Its first word is errno.
struct ReentrancyRecord;
GLOBAL(0x4C5F7C, CurrentReentrancyRecord, Ptr<ReentrancyRecord>);

#include "lifted/library/support/routines.def"

}  // namespace lifted
