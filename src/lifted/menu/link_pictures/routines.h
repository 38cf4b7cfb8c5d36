// Menu screen K.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/link_pictures/routines.def"

}  // namespace lifted
