// The message box at the foot of the screen.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/hud/message_box/routines.def"

}  // namespace lifted
