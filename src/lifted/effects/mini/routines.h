// The pool of small effects and the emitters.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ModelPart;
struct ObjectRecord;

#include "lifted/effects/mini/routines.def"

}  // namespace lifted
