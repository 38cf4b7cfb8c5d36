// Menu screen S: the memory-card screens, and the contents of the submenu's card panels.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/render/textures/records.h"

namespace lifted {

#include "lifted/menu/screen_s/routines.def"

}  // namespace lifted
