// Menu screens H, the two-player battle: its set-up screen H1 and the hub over the player's three
// machine entries, H2.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/two_player_battle/routines.def"

}  // namespace lifted
