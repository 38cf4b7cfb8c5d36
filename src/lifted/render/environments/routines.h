// Where the GS draws: the display buffers, an off-screen target, the decal texture or a half of the
// split screen. Each sends a whole draw environment for the first context.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

#include "lifted/render/environments/routines.def"

}  // namespace lifted
