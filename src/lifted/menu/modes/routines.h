// The menu-mode loops that choose and run the screens.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct LocalCopyRequest;

#include "lifted/menu/modes/routines.def"

}  // namespace lifted
