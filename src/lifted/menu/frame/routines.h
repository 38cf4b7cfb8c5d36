// The menus' frame: the callback passes over the slot tables, the draw chains and their kicks, the
// input block, the message window and the versus set-up sequences.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/menu.h"

namespace lifted {

#include "lifted/menu/frame/routines.def"

}  // namespace lifted
