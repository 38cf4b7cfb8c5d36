// The mission's entities and the script interpreter.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/script/interpreter/routines.def"

}  // namespace lifted
