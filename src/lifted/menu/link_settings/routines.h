// Menu screens G.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/screens_g/records.h"

namespace lifted {

#include "lifted/menu/screens_g/routines.def"

}  // namespace lifted
