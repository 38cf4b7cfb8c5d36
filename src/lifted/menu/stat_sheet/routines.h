// Menu screen O: the list screen and the stat sheet.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/stat_sheet/routines.def"

}  // namespace lifted
