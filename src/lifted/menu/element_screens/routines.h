// The screens of the 2D element menus that run frame loops of their own, and their panels.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/elements/records.h"

namespace lifted {

#include "lifted/menu/element_screens/routines.def"

}  // namespace lifted
