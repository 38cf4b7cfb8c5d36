// The menus' text and list widgets and their text decoder.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/part_records.h"

namespace lifted {

#include "lifted/menu/text/routines.def"

}  // namespace lifted
