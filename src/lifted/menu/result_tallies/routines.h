// The two sides' result tallies that the two-player screens show, cleared as the menus start.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/result_tallies/routines.def"

}  // namespace lifted
