// The runtime library's heap, which serves only its own streams and big integers. arena.h has the
// layout.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ReentrancyRecord;

#include "lifted/library/heap/routines.def"

}  // namespace lifted
