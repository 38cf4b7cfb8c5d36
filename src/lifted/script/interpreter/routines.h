// The mission's entities and the script interpreter.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ObjectRecord;

#include "lifted/script/interpreter/routines.def"

}  // namespace lifted
