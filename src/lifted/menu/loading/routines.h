// The menus' data: their text table files and parsers, the class data files, and the loading
// steps that take them in behind the loading screen.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/loading/routines.def"

}  // namespace lifted
