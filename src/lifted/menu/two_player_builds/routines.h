// Menu screen I, the two-player build menu: the two players' menu and the build menu behind it.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/two_player_builds/routines.def"

}  // namespace lifted
