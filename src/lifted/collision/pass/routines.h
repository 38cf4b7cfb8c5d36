// The collision pass of each frame.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ObjectRecord;
struct Vec4;

#include "lifted/collision/pass/routines.def"

}  // namespace lifted
