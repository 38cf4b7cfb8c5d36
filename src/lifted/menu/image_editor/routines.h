// The 2D image editor's interactive side: the held-button counters that every 2D element screen
// reads, and the tool panels that the editor opens over its image.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/image_editor/records.h"
#include "lifted/menu/list_overlays/routines.h"

namespace lifted {

#include "lifted/menu/image_editor/routines.def"

}  // namespace lifted
