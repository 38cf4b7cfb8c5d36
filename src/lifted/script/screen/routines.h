// The script's commands for the screen of a scripted scene: fades, the letterbox and the lock on
// the players' control.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

#include "lifted/script/screen/routines.def"

}  // namespace lifted
