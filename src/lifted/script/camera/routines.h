// The script's commands on player 0's camera in scripted scenes.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

GLOBAL(0x44F320, DefaultEffectVector, Vec4);  // where a camera aims when its object is missing

#include "lifted/script/camera/routines.def"

}  // namespace lifted
