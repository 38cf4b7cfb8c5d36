// Work memory: its layout and resets, the block routines, the pads' buffers, the saves of GS
// memory, and the image of a player's saved state.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct PlayerSaveImage;

// Where the common data pack lies.
GLOBAL(0x4D9244, CommonDataPackAt, Ptr<u8>);

#include "lifted/flow/memory/routines.def"

}  // namespace lifted
