// Menu screen L.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct LinkMessage;

#include "lifted/menu/link_check/routines.def"

}  // namespace lifted
