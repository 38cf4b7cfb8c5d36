// The VIF1 chains that set the GS up for the frame, and their kick.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/render/chains/routines.def"

}  // namespace lifted
