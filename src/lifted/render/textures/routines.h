// Textures: their archives, and their way into the GS's memory.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"
#include "lifted/render/textures/records.h"

namespace lifted {

// The HUD's textures as TEX0 words: four 4-bit atlases in the top bytes of the area at blocks
// 0x1180 and 0x1580, and two 8-bit images.
GLOBAL(0x43E708, HudTextureWords, u64[6]);
#include "lifted/render/textures/routines.def"

}  // namespace lifted
