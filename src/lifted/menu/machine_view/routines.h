// The menus' machine view and their graphics helpers.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/machine_view/routines.def"

}  // namespace lifted
