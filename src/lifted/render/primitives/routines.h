// 2D lines, rectangles and sprites. Each call builds one GIF packet and sends it.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

#include "lifted/render/primitives/routines.def"

}  // namespace lifted
