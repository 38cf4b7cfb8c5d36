// C's string routines, the byte search and the move that allows overlap.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/library/strings/routines.def"

}  // namespace lifted
