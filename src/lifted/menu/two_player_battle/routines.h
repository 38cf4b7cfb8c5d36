// Menu screens H.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/screens_h/routines.def"

}  // namespace lifted
