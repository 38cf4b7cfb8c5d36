// Formatted output and input, and the game's one sequence of random numbers. A `long` has 64 bits.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct StreamRecord;
struct WriteVector;

#include "lifted/library/format/routines.def"

}  // namespace lifted
