// Sound effects and music.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/system/sound/routines.def"

}  // namespace lifted
