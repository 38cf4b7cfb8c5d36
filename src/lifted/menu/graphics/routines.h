// The menus' GS queue, their texture uploads and image transfers.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/graphics/routines.def"

}  // namespace lifted
