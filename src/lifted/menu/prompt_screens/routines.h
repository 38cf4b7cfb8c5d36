// The submenu's entry and frame loop, and the 2D element screens that run their own frame loops:
// the two-choice screen, the text entry screen with its character picker, the two-option screen
// and the widgets they are built from.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/prompt_screens/records.h"

namespace lifted {

#include "lifted/menu/prompt_screens/routines.def"

}  // namespace lifted
