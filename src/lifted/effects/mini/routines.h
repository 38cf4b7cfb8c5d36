// The pool of small effects and the emitters.
#pragma once

#include "lifted/effects/mini/records.h"
#include "lifted/kit/kit.h"

namespace lifted {

struct ModelPart;
struct ObjectRecord;

#include "lifted/effects/mini/routines.def"

}  // namespace lifted
