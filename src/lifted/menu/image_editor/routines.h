// The 2D image editor's interactive side: the held-button counters that every 2D element screen
// reads, and the tool panels that the editor opens over its image.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/dialogs_b/routines.h"
#include "lifted/menu/element_panels/records.h"
#include "lifted/menu/elements/routines.h"

namespace lifted {

#include "lifted/menu/element_panels/routines.def"

}  // namespace lifted
