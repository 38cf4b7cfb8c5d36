// Work memory: its layout and resets, the block routines, the pads' buffers, the saves of GS
// memory, and the image of a player's saved state.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct PlayerSaveImage;

#include "lifted/flow/memory/routines.def"

}  // namespace lifted
