// The interactive panels of the 2D element menus: the editor's input, its commands and tools.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/elements/records.h"

namespace lifted {

#include "lifted/menu/element_panels/routines.def"

}  // namespace lifted
