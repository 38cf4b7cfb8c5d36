// Menu screen L.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct LinkMessage;

#include "lifted/menu/screen_l/routines.def"

}  // namespace lifted
