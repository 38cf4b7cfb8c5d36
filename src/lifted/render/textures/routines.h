// Textures: their archives, and their way into the GS's memory.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"

namespace lifted {

#include "lifted/render/textures/routines.def"

}  // namespace lifted
