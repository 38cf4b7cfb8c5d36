// Drawing the mission's scene: its passes, its packets, the order of its objects and the fades.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"

namespace lifted {

struct ObjectRecord;

#include "lifted/render/scene/routines.def"

}  // namespace lifted
