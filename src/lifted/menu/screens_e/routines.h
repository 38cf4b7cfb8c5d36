// The screen routines that several menu screens share.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/screens_e/routines.def"

}  // namespace lifted
