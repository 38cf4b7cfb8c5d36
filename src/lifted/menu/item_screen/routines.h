// Menu screen N.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/kit/vector.h"

namespace lifted {

struct MenuModelViewRecord;
struct MenuTextViewRecord;
struct StatPanelRecord;

#include "lifted/menu/item_screen/routines.def"

}  // namespace lifted
