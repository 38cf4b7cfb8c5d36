// The script's commands on the mission's entities.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

// What the script's angles are multiplied by: placing, restarting and moving an entity.
GLOBAL(0x4D87F8, PlaceAngleFactor, F32);
GLOBAL(0x4D87FC, RespawnAngleFactor, F32);
GLOBAL(0x4D8800, LocalMoveAngleFactor, F32);

#include "lifted/script/entities/routines.def"

}  // namespace lifted
