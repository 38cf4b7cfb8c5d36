// Menu screen I.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/two_player_builds/routines.def"

}  // namespace lifted
