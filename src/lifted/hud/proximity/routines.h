// Whether a point lies in an object's proximity zone.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ObjectRecord;

#include "lifted/hud/proximity/routines.def"

}  // namespace lifted
