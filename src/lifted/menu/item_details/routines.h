// Menu screen P, the item lists' detail screen.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/item_details/routines.def"

}  // namespace lifted
