// The menus' dialogs.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/menu.h"

namespace lifted {

#include "lifted/menu/dialogs/routines.def"

}  // namespace lifted
