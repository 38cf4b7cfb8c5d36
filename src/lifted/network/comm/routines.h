// The versus link's connection: its queues, its clock and its frames.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/network/comm/routines.def"

}  // namespace lifted
