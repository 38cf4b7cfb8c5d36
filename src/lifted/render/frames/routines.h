// The two frame buffers as pictures: one blended over the other, and the shown one saved aside
// while the pause menu draws over it.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/render/frames/routines.def"

}  // namespace lifted
