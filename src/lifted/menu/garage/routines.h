// The garage screen.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/garage/routines.def"

}  // namespace lifted
