// The script's ambient sounds: points and heights whose volume follows the listener.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/script/sounds/routines.def"

}  // namespace lifted
