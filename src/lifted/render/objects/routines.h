// Objects and models: their matrices, their animation and their projection.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/mission.h"
#include "lifted/records/model.h"
#include "lifted/records/object.h"

namespace lifted {

// View space to the screen. The mission loop copies it each frame for the projections to read.
GLOBAL(0x2FC380, ViewScreenMatrix, Matrix4);
GLOBAL(0x2FC500, FrameViewScreenMatrix, Matrix4);

// The depth past which a sphere is not drawn.
GLOBAL(0x4D6A94, FarDepthLimit, F32);

#include "lifted/render/objects/routines.def"

}  // namespace lifted
