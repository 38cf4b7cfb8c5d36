// Formatted output and input of the runtime library.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/library/format/routines.def"

}  // namespace lifted
