// The interpreter's upper pipeline: the COP2 arithmetic, and the flags that macro mode lacks.
#pragma once

#include "runtime/vu/interpreter/interpreter.h"

namespace ps2host::vu {

void ExecuteUpper(Vu& unit, const VuDecodedPair& pair);

}  // namespace ps2host::vu
