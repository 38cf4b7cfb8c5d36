// Menu screen L, the link check: the versus link's option screen, checked with the other console.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct LinkMessage;

#include "lifted/menu/link_check/routines.def"

}  // namespace lifted
