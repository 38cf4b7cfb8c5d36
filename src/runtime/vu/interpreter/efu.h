// The elementary function unit, whose results arrive in P. The JIT calls it too.
#pragma once

#include "runtime/vu/isa/instruction.h"

namespace ps2host {
class Vu;
}

namespace ps2host::vu {

// Starts the EFU operation `word` at the unit's current cycle.
void IssueEfu(Vu& unit, LowerWord word);

}  // namespace ps2host::vu
