// The script's commands on the mission's entities.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

#include "lifted/script/entities/routines.def"

}  // namespace lifted
