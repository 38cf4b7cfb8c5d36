// The script's commands on the mission itself: its settings, messages, its end, and its sound.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

#include "lifted/script/mission/routines.def"

}  // namespace lifted
