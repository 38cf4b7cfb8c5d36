// The loading screens of both designs, drawn while the disc loads.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

#include "lifted/hud/loading_screens/routines.def"

}  // namespace lifted
