// The menus' GS register queue and their texture and image transfers.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/graphics/routines.def"

}  // namespace lifted
