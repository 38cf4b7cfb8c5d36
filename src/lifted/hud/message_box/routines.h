// The message and notice boxes, the loading screens, the map overlay, the glyph font and the text
// window.
#pragma once

#include "lifted/hud/message_box/records.h"
#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/hud/message_box/routines.def"

}  // namespace lifted
