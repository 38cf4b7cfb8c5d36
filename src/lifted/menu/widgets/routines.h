// The menus' widgets and what they stand on: the tick counter, data packs and text-table readers,
// the menu's 3D view, the sprite packets and the window widgets.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

#include "lifted/menu/widgets/routines.def"

}  // namespace lifted
