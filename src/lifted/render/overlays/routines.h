// The message and notice boxes, the loading screens, the map overlay, the glyph font and the text
// window.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/overlays/records.h"

namespace lifted {

#include "lifted/render/overlays/routines.def"

}  // namespace lifted
