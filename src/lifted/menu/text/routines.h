// The menus' text, label, sprite and number widgets and their string helpers.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/text/routines.def"

}  // namespace lifted
