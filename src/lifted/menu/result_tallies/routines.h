// Menu screens H.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/result_tallies/routines.def"

}  // namespace lifted
