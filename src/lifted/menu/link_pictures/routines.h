// Menu screen K, the versus link's picture settings: its seven rows, and screen K2, the choice of
// how to start the link.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/link_pictures/routines.def"

}  // namespace lifted
