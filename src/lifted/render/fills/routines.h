// Fills and fades of the whole screen.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/render/fills/routines.def"

}  // namespace lifted
