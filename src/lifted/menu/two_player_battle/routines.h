// Menu screens H.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/two_player_battle/routines.def"

}  // namespace lifted
