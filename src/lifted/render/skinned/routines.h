// Models drawn on VU0 without VU1: each part's positions projected, its normals lit or its colour
// fixed, and its strips sent on GIF path 3. A part's leading positions and normals may follow
// another part's matrix.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"
#include "lifted/render/chains/records.h"

namespace lifted {

// The colour of the unlit drawer's vertices, and the scale of the lit drawer's colours.
GLOBAL(0x4C98B0, ModelColourScale, Vec4);

#include "lifted/render/skinned/routines.def"

}  // namespace lifted
