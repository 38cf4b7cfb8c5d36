// Work memory, and the pads' buffers.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/flow/memory/routines.def"

}  // namespace lifted
