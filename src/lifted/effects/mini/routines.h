// The pool of small effects and the emitters.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/effects/mini/routines.def"

}  // namespace lifted
