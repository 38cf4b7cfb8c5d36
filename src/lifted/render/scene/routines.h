// Drawing the mission's scene: its set-up, its static model chains and their per-frame refresh, the
// order of its objects, its shadows and the fades.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"
#include "lifted/render/scene/records.h"

namespace lifted {

struct ObjectRecord;

#include "lifted/render/scene/routines.def"

// Jump tables of the game's data that this module's routines dispatch through.
GLOBAL(0x4C9C20, ShadowSlotCases, u32[6]);

}  // namespace lifted
