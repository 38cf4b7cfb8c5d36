// What the objects of a mission share.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ObjectRecord;

#include "lifted/mission/objects/routines.def"

}  // namespace lifted
