// The script's commands on player 0's camera in scripted scenes.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/task.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

#include "lifted/script/camera/routines.def"

}  // namespace lifted
