// The decal texture laid straight down onto models near a point: the parts' strips drawn again,
// textured by their world X and Z around it.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"
#include "lifted/render/chains/records.h"

namespace lifted {

// The colour that every decal vertex is sent with, as GIF RGBAQ data.
GLOBAL(0x4C98D0, DecalColour, Quadword);

#include "lifted/render/decals/routines.def"

}  // namespace lifted
