// Objects and models: their matrices, their animation and their projection.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"

namespace lifted {

#include "lifted/render/objects/routines.def"

}  // namespace lifted
