// The menu frame: its slot tables, passes and DMA chains.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MenuSpriteRecord;

#include "lifted/menu/frame/routines.def"

}  // namespace lifted
